#include "LimiteTexto.h"

#include "EntradaTexto.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

#include <limits>

namespace {
const char *const kTextoLleno = "El texto llegó a su largo máximo.";
} // namespace

int LimiteTexto::permitido(qsizetype abierto, int usual)
{
    const qsizetype tope = std::numeric_limits<int>::max();
    return abierto > usual ? int(std::min<qsizetype>(abierto + usual, tope)) : usual;
}

LimiteTextoAdjunto *LimiteTexto::qmlAttachedProperties(QObject *objeto)
{
    return new LimiteTextoAdjunto(objeto);
}

LimiteTextoAdjunto::LimiteTextoAdjunto(QObject *objeto)
    : QObject(objeto)
    , m_item(qobject_cast<QQuickItem *>(objeto))
{
    if (!m_item)
        return;
    m_campo = m_item->inherits("QQuickTextInput");
    m_previo = texto();
    m_abierto = int(m_previo.size());
    if (m_campo) {
        m_item->setProperty("maximumLength", std::numeric_limits<int>::max());
        connect(m_item, SIGNAL(textEdited()), this, SLOT(alEditar()));
    }
    connect(m_item, SIGNAL(textChanged()), this, SLOT(alCambiarTexto()));
    connect(m_item, &QQuickItem::activeFocusChanged, this, [this](bool foco) {
        if (!foco)
            avisar(false);
    });
    m_item->installEventFilter(this);
}

bool LimiteTextoAdjunto::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Until the event loop turns: what the control and its handlers do
        // with this input.
        empezarEntrada();
        if (objeto == m_item && EntradaTexto::tomar(m_item, evento))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}

void LimiteTextoAdjunto::empezarEntrada()
{
    if (m_enEntrada)
        return;
    m_enEntrada = true;
    QMetaObject::invokeMethod(this, &LimiteTextoAdjunto::terminarEntrada, Qt::QueuedConnection);
}

void LimiteTextoAdjunto::terminarEntrada()
{
    m_enEntrada = false;
}

void LimiteTextoAdjunto::setUsual(int usual)
{
    usual = std::max(usual, 0);
    if (usual == m_usual)
        return;
    m_usual = usual;
    emit limiteChanged();
}

int LimiteTextoAdjunto::permitido() const
{
    return LimiteTexto::permitido(m_abierto, m_usual);
}

QString LimiteTextoAdjunto::texto() const
{
    return m_item ? m_item->property("text").toString() : QString();
}

bool LimiteTextoAdjunto::delUsuario() const
{
    return m_enEntrada || m_editado;
}

void LimiteTextoAdjunto::alEditar()
{
    m_editado = true;
}

void LimiteTextoAdjunto::alCambiarTexto()
{
    if (m_recortando || !m_item)
        return;
    const QString ahora = texto();
    const int largo = int(ahora.size());
    const bool usuario = delUsuario();
    m_editado = false;
    if (!usuario) {
        // What the program writes back just after the user typed (a moment
        // later) opens nothing new either, unless it no longer fits.
        const bool eco = m_item->hasActiveFocus() && largo <= permitido();
        if (!eco && largo != m_abierto) {
            m_abierto = largo;
            emit limiteChanged();
        }
    } else if (largo > permitido()) {
        recortar(ahora);
        avisar(true);
    }
    if (largo < permitido())
        avisar(false);
    m_previo = texto();
}

void LimiteTextoAdjunto::recortar(const QString &ahora)
{
    const qsizetype sobra = ahora.size() - permitido();
    // What came in lies between what the new text shares with the one
    // before it at its start and at its end; its last part is what does not
    // fit (the text before it fitted, so the insertion is at least that long).
    const QString &antes = m_previo;
    const qsizetype comun = std::min(antes.size(), ahora.size());
    qsizetype inicio = 0;
    while (inicio < comun && antes.at(inicio) == ahora.at(inicio))
        ++inicio;
    qsizetype fin = 0;
    while (fin < comun - inicio && antes.at(antes.size() - 1 - fin) == ahora.at(ahora.size() - 1 - fin))
        ++fin;
    const qsizetype hasta = ahora.size() - fin;
    qsizetype desde = std::max(hasta - sobra, inicio);
    // A character made of two code units goes whole.
    if (desde > inicio && desde < ahora.size() && ahora.at(desde).isLowSurrogate())
        --desde;
    m_recortando = true;
    QMetaObject::invokeMethod(m_item, "remove", Qt::DirectConnection, Q_ARG(int, int(desde)), Q_ARG(int, int(hasta)));
    m_recortando = false;
    m_editado = false;
}

void LimiteTextoAdjunto::avisar(bool lleno)
{
    // Said again each time more does not fit (it closes by itself a while
    // after); taken away once.
    if (!m_item || (!lleno && !m_lleno))
        return;
    QQmlContext *contexto = qmlContext(m_item);
    if (!contexto || !contexto->isValid())
        return;
    if (!m_aviso) {
        QQmlEngine *motor = qmlEngine(m_item);
        if (!motor)
            return;
        QQmlComponent componente(motor);
        componente.setData(QByteArrayLiteral("import QtQuick\n"
                                             "import QtQuick.Controls\n"
                                             "ToolTip {\n"
                                             "    objectName: \"avisoLimiteTexto\"\n"
                                             "    timeout: 6000\n"
                                             "}\n"),
                           QUrl(QStringLiteral("qrc:/LimiteTexto/Aviso.qml")));
        QObject *aviso = componente.create(contexto);
        if (!aviso)
            return;
        QQmlEngine::setObjectOwnership(aviso, QQmlEngine::CppOwnership);
        aviso->setParent(this);
        aviso->setProperty("text", QString::fromUtf8(kTextoLleno));
        aviso->setProperty("parent", QVariant::fromValue(m_item.data()));
        m_aviso = aviso;
    }
    if (lleno != m_lleno) {
        m_lleno = lleno;
        // A reader hears it on the control too.
        QQmlProperty descripcion(m_item, QStringLiteral("Accessible.description"), contexto);
        if (descripcion.isValid())
            descripcion.write(lleno ? QString::fromUtf8(kTextoLleno) : QString());
    }
    QMetaObject::invokeMethod(m_aviso, lleno ? "open" : "close");
}
