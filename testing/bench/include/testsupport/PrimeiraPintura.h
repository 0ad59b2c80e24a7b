// SPDX-License-Identifier: MIT
// Ends a start-up benchmark at the first paint that the given test accepts:
// installed on the application, it runs the ending once, from the event loop
// (by default it quits the loop).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace testsupport {

class PrimeiraPintura : public QObject {
 public:
  using Teste = std::function<bool(QObject*)>;
  using Fim = std::function<void()>;

  explicit PrimeiraPintura(Teste Aceita = {}, Fim Encerrar = &QCoreApplication::quit)
      : aceita_(std::move(Aceita)), encerrar_(std::move(Encerrar)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint && !feito_ && (!aceita_ || aceita_(Objeto))) {
      feito_ = true;
      QTimer::singleShot(0, QCoreApplication::instance(), encerrar_);
    }
    return QObject::eventFilter(Objeto, Evento);
  }

 private:
  Teste aceita_;
  Fim encerrar_;
  bool feito_ = false;
};

}  // namespace testsupport
