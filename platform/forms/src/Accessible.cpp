// SPDX-License-Identifier: MIT
// Containers that leave covered controls out of the accessible tree, and the
// events that tell assistive technology when a control becomes covered.
#include "Accessible.h"

#include <QRegion>
#include <QWidget>

namespace vcl::internal {
namespace {

// Each widget carries the covered state last announced for it under this property name. A widget
// that lacks it reads as false, so the first pass announces only the widgets that are covered.
const char* const kCoveredProperty = "vcl_covered";

QRect RectInWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The rectangles of a QRegion never overlap, so adding them up counts no pixel twice.
long long Area(const QRegion& region) {
  long long area = 0;
  for (const QRect& rect : region) area += static_cast<long long>(rect.width()) * rect.height();
  return area;
}

void UpdateTree(QWidget* widget) {
  for (QObject* child : widget->children()) {
    auto* child_widget = qobject_cast<QWidget*>(child);
    if (child_widget == nullptr || child_widget->isWindow()) continue;
    const bool covered = IsCovered(child_widget);
    // An event goes out only when the state differs from the stored one, so repeated passes over
    // an unchanged window stay silent.
    if (child_widget->property(kCoveredProperty).toBool() != covered) {
      child_widget->setProperty(kCoveredProperty, covered);
      QAccessibleEvent event(child_widget, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
      QAccessible::updateAccessibility(&event);
    }
    // The walk goes below covered widgets too, because each descendant keeps its own stored state.
    UpdateTree(child_widget);
  }
}

}  // namespace

bool IsCovered(const QWidget* Widget) {
  // Hidden or not, a control under one that shows is out of reach (a
  // question hidden under the report); a hidden one covers nothing.
  if (Widget == nullptr || Widget->isWindow()) return false;
  // The part of the widget its parents let show.
  QRect shown = RectInWindow(Widget);
  for (const QWidget* parent = Widget->parentWidget(); parent != nullptr && !parent->isWindow();
       parent = parent->parentWidget()) {
    shown &= RectInWindow(parent);
  }
  if (shown.isEmpty()) return false;
  QRegion uncovered(shown);
  for (const QWidget* level = Widget; !level->isWindow(); level = level->parentWidget()) {
    const QObjectList& siblings = level->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(level)) + 1; i < siblings.size(); ++i) {
      const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
      if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible()) {
        uncovered -= RectInWindow(sibling);
      }
    }
  }
  // A fringe of a pixel or two along an edge does not keep a control in
  // reach: less than a twentieth of it still shows.
  return Area(uncovered) * 20 < static_cast<long long>(shown.width()) * shown.height();
}

void UpdateCoverage(QWidget* Window) {
  if (Window != nullptr) UpdateTree(Window);
}

TContainerAccessible::TContainerAccessible(QWidget* Widget, QAccessible::Role Role)
    : QAccessibleWidget(Widget, Role) {}

// The list is built afresh on each call, so an index holds only until coverage changes. Hidden
// children stay in it, since IsCovered is false for them.
QList<QWidget*> TContainerAccessible::Reachable() const {
  QList<QWidget*> children;
  for (QObject* child : widget()->children()) {
    auto* child_widget = qobject_cast<QWidget*>(child);
    if (child_widget != nullptr && !child_widget->isWindow() && !IsCovered(child_widget)) {
      children.append(child_widget);
    }
  }
  return children;
}

int TContainerAccessible::childCount() const { return static_cast<int>(Reachable().size()); }

QAccessibleInterface* TContainerAccessible::child(int Index) const {
  const QList<QWidget*> children = Reachable();
  if (Index < 0 || Index >= children.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(children.at(Index));
}

// An interface whose object is not a widget, or whose widget is covered, gives -1.
int TContainerAccessible::indexOfChild(const QAccessibleInterface* Child) const {
  if (Child == nullptr) return -1;
  return static_cast<int>(Reachable().indexOf(qobject_cast<QWidget*>(Child->object())));
}

}  // namespace vcl::internal
