#include "LimiteTexto.h"

#include <limits>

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
    m_abierto = int(texto().size());
    if (m_campo) {
        m_item->setProperty("maximumLength", std::numeric_limits<int>::max());
        connect(m_item, SIGNAL(textEdited()), this, SLOT(alEditar()));
    }
    connect(m_item, SIGNAL(textChanged()), this, SLOT(alCambiarTexto()));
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
    return m_campo ? m_editado : m_item && m_item->hasActiveFocus();
}

void LimiteTextoAdjunto::alEditar()
{
    m_editado = true;
}

void LimiteTextoAdjunto::alCambiarTexto()
{
    if (m_recortando || !m_item)
        return;
    const int largo = int(texto().size());
    const bool usuario = delUsuario();
    m_editado = false;
    if (!usuario) {
        if (largo != m_abierto) {
            m_abierto = largo;
            emit limiteChanged();
        }
        return;
    }
    if (largo > permitido())
        recortar(largo);
}

void LimiteTextoAdjunto::recortar(int largo)
{
    const int limite = permitido();
    const int sobra = largo - limite;
    int desde = limite;
    if (m_campo) {
        // What was just typed or pasted ends at the cursor.
        const int cursor = m_item->property("cursorPosition").toInt();
        if (cursor >= sobra && cursor <= largo)
            desde = cursor - sobra;
    }
    m_recortando = true;
    QMetaObject::invokeMethod(m_item, "remove", Qt::DirectConnection, Q_ARG(int, desde), Q_ARG(int, desde + sobra));
    m_recortando = false;
    m_editado = false;
}
