// SPDX-License-Identifier: MIT
// What assistive technology reaches of a form: the controls that are not
// covered on screen by controls stacked above them.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QWidget;

namespace vcl::internal {

// True when controls stacked above Widget and shown (later siblings of
// it or of one of its parents) cover all of it but a sliver, whether Widget
// itself shows or is hidden.
bool IsCovered(const QWidget* Widget);

// Tells assistive technology which widgets of Window became covered or
// uncovered; called whenever a control is shown or hidden.
void UpdateCoverage(QWidget* Window);

// The accessible view of a widget that holds controls (a form, a panel, a
// group box): its children are those that are not covered.
class TContainerAccessible : public QAccessibleWidget {
 public:
  TContainerAccessible(QWidget* Widget, QAccessible::Role Role);

  int childCount() const override;
  QAccessibleInterface* child(int Index) const override;
  int indexOfChild(const QAccessibleInterface* Child) const override;

 private:
  QList<QWidget*> Reachable() const;
};

}  // namespace vcl::internal
