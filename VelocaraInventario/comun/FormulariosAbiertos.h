#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Every dialog, sheet or page on show that takes typed input, so that the
// window asks once before it closes (its close button, Ctrl+Q) or signs out
// or switches account from "Cuentas", when any of them holds input not
// saved, whichever module or screen it belongs to.
// `DialogoFormulario` lists itself while it is open; a page with a form lists
// itself while it exists. What is listed has a bool property
// `cambiosSinGuardar`, read when the window is about to close or to change
// account, and may name what would be lost in `textoDescartar`.
class FormulariosAbiertos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FormulariosAbiertos(QObject *parent = nullptr);

    // Lists `formulario` (once) until `quitar` or its end.
    Q_INVOKABLE void poner(QObject *formulario);
    Q_INVOKABLE void quitar(QObject *formulario);
    // The one listed last whose input is not saved, or null.
    Q_INVOKABLE QObject *conCambios() const;

private:
    QList<QPointer<QObject>> m_lista;
};
