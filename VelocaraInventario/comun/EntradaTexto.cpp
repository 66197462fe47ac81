#include "EntradaTexto.h"

#include "LimiteTexto.h"
#include "Mayusculas.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQml/qqml.h>

#include <algorithm>

// The helpers have names of their own namespace: the sources are compiled in
// unity batches.
namespace EntradaTexto {
namespace {

LimiteTextoAdjunto *limiteDe(QQuickItem *item)
{
    return qobject_cast<LimiteTextoAdjunto *>(qmlAttachedPropertiesObject<LimiteTexto>(item, false));
}

bool enMayusculas(QQuickItem *item)
{
    const auto *m = qobject_cast<MayusculasAdjunto *>(qmlAttachedPropertiesObject<Mayusculas>(item, false));
    return m && m->alEscribir();
}

bool esCampo(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput");
}

int entero(const QQuickItem *item, const char *nombre)
{
    return item->property(nombre).toInt();
}

// The selected characters, or an empty range at the cursor.
struct Rango
{
    int desde = 0;
    int hasta = 0;
};

Rango seleccion(const QQuickItem *item)
{
    const int desde = entero(item, "selectionStart");
    const int hasta = entero(item, "selectionEnd");
    if (hasta > desde)
        return {desde, hasta};
    const int cursor = entero(item, "cursorPosition");
    return {cursor, cursor};
}

// The characters that fit where `reemplazados` go out; -1 without a limit.
qsizetype lugar(const QQuickItem *item, const LimiteTextoAdjunto *limite, qsizetype reemplazados)
{
    if (!limite)
        return -1;
    const qsizetype quedan = qsizetype(entero(item, "length")) - reemplazados;
    return std::max<qsizetype>(0, qsizetype(limite->permitido()) - quedan);
}

// The first `largo` characters, never half of one made of two code units.
QString inicio(const QString &texto, qsizetype largo)
{
    if (largo < 0 || texto.size() <= largo)
        return texto;
    if (largo > 0 && texto.at(largo - 1).isHighSurrogate())
        --largo;
    return texto.left(largo);
}

struct Entrada
{
    QString texto;
    bool cortada = false; // part of it did not fit
};

// What of `llega` goes in: in capitals when asked, then what fits. Capitals
// never make a text shorter, so it is first cut to the room as it came (a
// paste of megabytes is not put in capitals whole).
Entrada preparar(const QString &llega, qsizetype cabe, bool mayusculas)
{
    Entrada e;
    e.texto = inicio(llega, cabe);
    e.cortada = e.texto.size() < llega.size();
    if (mayusculas) {
        const QString grande = e.texto.toUpper();
        e.texto = inicio(grande, cabe);
        e.cortada = e.cortada || e.texto.size() < grande.size();
    }
    return e;
}

// A field joins consecutive insertions into one step of undo until its
// cursor moves; moving it away and back ends the step there.
void cerrarPasoDeshacer(QQuickItem *campo)
{
    const int cursor = entero(campo, "cursorPosition");
    if (entero(campo, "length") == 0)
        return;
    campo->setProperty("cursorPosition", cursor > 0 ? cursor - 1 : cursor + 1);
    campo->setProperty("cursorPosition", cursor);
}

void pegarEnCampo(QQuickItem *campo, const QString &texto, Rango r)
{
    cerrarPasoDeshacer(campo);
    if (r.hasta > r.desde)
        QMetaObject::invokeMethod(campo, "remove", Q_ARG(int, r.desde), Q_ARG(int, r.hasta));
    if (!texto.isEmpty())
        QMetaObject::invokeMethod(campo, "insert", Q_ARG(int, r.desde), Q_ARG(QString, texto));
    campo->setProperty("cursorPosition", r.desde + int(texto.size()));
    cerrarPasoDeshacer(campo);
}

void pegarEnArea(QQuickItem *area, const QString &texto, Rango r)
{
    const auto *documento = area->property("textDocument").value<QQuickTextDocument *>();
    QTextDocument *doc = documento ? documento->textDocument() : nullptr;
    if (!doc)
        return;
    // One edit block: one step of undo, as the area's own paste.
    QTextCursor c(doc);
    c.setPosition(r.desde);
    c.setPosition(r.hasta, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    if (texto.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(texto);
    c.endEditBlock();
    area->setProperty("cursorPosition", c.position());
}

// Pastes `llega` over `r`; false when the control can take it as it is.
bool pegar(QQuickItem *item, const QString &llega, Rango r)
{
    LimiteTextoAdjunto *limite = limiteDe(item);
    const Entrada e = preparar(llega, lugar(item, limite, r.hasta - r.desde), enMayusculas(item));
    if (e.texto == llega)
        return false;
    if (limite)
        limite->empezarEntrada();
    if (!e.texto.isEmpty() || r.hasta > r.desde) {
        if (esCampo(item))
            pegarEnCampo(item, e.texto, r);
        else
            pegarEnArea(item, e.texto, r);
    }
    if (e.cortada && limite)
        limite->decirLleno();
    return true;
}

bool pegarSeleccion(QQuickItem *item, const QMouseEvent *clic)
{
    QClipboard *portapapeles = QGuiApplication::clipboard();
    if (clic->button() != Qt::MiddleButton || !portapapeles->supportsSelection())
        return false;
    const QString llega = portapapeles->text(QClipboard::Selection);
    // Goes in where the area was clicked, or at a field's cursor, and
    // replaces nothing.
    int donde = entero(item, "cursorPosition");
    if (!esCampo(item)) {
        const QPointF p = clic->position();
        QMetaObject::invokeMethod(item, "positionAt", Q_RETURN_ARG(int, donde), Q_ARG(qreal, p.x()),
                                  Q_ARG(qreal, p.y()));
    }
    LimiteTextoAdjunto *limite = limiteDe(item);
    if (preparar(llega, lugar(item, limite, 0), enMayusculas(item)).texto == llega)
        return false;
    if (esCampo(item))
        QMetaObject::invokeMethod(item, "deselect");
    item->setProperty("cursorPosition", donde);
    return pegar(item, llega, {donde, donde});
}

bool comprometer(QQuickItem *item, QEvent *evento)
{
    auto *metodo = static_cast<QInputMethodEvent *>(evento);
    const QString llega = metodo->commitString();
    if (llega.isEmpty())
        return false;
    const Rango r = seleccion(item);
    LimiteTextoAdjunto *limite = limiteDe(item);
    const Entrada e = preparar(llega, lugar(item, limite, r.hasta - r.desde + metodo->replacementLength()),
                               enMayusculas(item));
    if (e.texto == llega)
        return false;
    if (limite)
        limite->empezarEntrada();
    // Sent again changed; on its way it is left as it is.
    QInputMethodEvent cambiado(metodo->preeditString(), metodo->attributes());
    cambiado.setCommitString(e.texto, metodo->replacementStart(), metodo->replacementLength());
    QCoreApplication::sendEvent(item, &cambiado);
    evento->setAccepted(cambiado.isAccepted());
    if (e.cortada && limite)
        limite->decirLleno();
    return true;
}

} // namespace

bool tomar(QQuickItem *item, QEvent *evento)
{
    if (!item || item->property("readOnly").toBool())
        return false;
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Paste)
            && pegar(item, QGuiApplication::clipboard()->text(), seleccion(item))) {
            evento->accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (pegarSeleccion(item, static_cast<QMouseEvent *>(evento))) {
            evento->accept();
            return true;
        }
        return false;
    case QEvent::InputMethod:
        return comprometer(item, evento);
    default:
        return false;
    }
}

} // namespace EntradaTexto
