/*
 * Holds the print dialog's choices and judges them on demand. Setters keep even unprintable copies
 * and page numbers; `aviso` then checks the combination, and `pedido` builds a request only when
 * it finds nothing to report. One signal covers every change, so bindings re-read the derived
 * texts too.
 */
#include "OpcionesImpresion.h"

void OpcionesImpresion::preparar(Impresora::Instaladas instaladas, int paginas)
{
    m_instaladas = std::move(instaladas);
    const qsizetype predeterminada = m_instaladas.nombres.indexOf(m_instaladas.predeterminada);
    // -1 only when the list is empty; a default missing from the list falls back to position 0.
    m_impresora = predeterminada >= 0 ? int(predeterminada) : m_instaladas.nombres.isEmpty() ? -1 : 0;
    m_copias = 1;
    m_todas = true;
    m_paginas = std::max(0, paginas);
    m_desde = 1;
    m_hasta = std::max(1, m_paginas);
    emit cambiaron();
}

void OpcionesImpresion::setImpresora(int v)
{
    if (v == m_impresora || v < 0 || v >= m_instaladas.nombres.size())
        return;
    m_impresora = v;
    emit cambiaron();
}

void OpcionesImpresion::setCopias(int v)
{
    if (v == m_copias)
        return;
    m_copias = v;
    emit cambiaron();
}

void OpcionesImpresion::setTodas(bool v)
{
    if (v == m_todas)
        return;
    m_todas = v;
    emit cambiaron();
}

void OpcionesImpresion::ponerExtremo(int &extremo, int v)
{
    // An unchanged value still counts while every page is chosen: setting 1 over 1 switches to the
    // range.
    if (v == extremo && !m_todas)
        return;
    extremo = v;
    m_todas = false;
    emit cambiaron();
}

QString OpcionesImpresion::deTotal() const
{
    return QStringLiteral("de ") + QString::number(m_paginas);
}

QString OpcionesImpresion::aviso() const
{
    if (!hayImpresoras())
        return QStringLiteral("No hay impresoras instaladas en este equipo.");
    if (m_copias < 1 || m_copias > kMaximoCopias)
        return QStringLiteral("Elige de 1 a %1 copias.").arg(kMaximoCopias);
    // Comes before the page checks, so a document with a count of 0 can still be printed whole.
    if (m_todas)
        return {};
    if (m_paginas < 1)
        return QStringLiteral("No se pudieron leer las páginas del documento.");
    // Of 3 pages, 2 to 5 stops here; 3 to 2 passes and is caught below.
    if (m_desde < 1 || m_hasta < 1 || m_desde > m_paginas || m_hasta > m_paginas)
        return m_paginas == 1 ? QStringLiteral("El documento tiene una sola página.")
                              : QStringLiteral("El documento tiene %1 páginas: elige de la 1 a la %1.").arg(m_paginas);
    if (m_desde > m_hasta)
        return QStringLiteral("«Desde» no puede ser mayor que «Hasta».");
    return {};
}

std::optional<Impresora::Pedido> OpcionesImpresion::pedido() const
{
    if (!puedeImprimir() || m_impresora < 0)
        return std::nullopt;
    Impresora::Pedido p;
    p.impresora = m_instaladas.nombres.at(m_impresora);
    p.copias = m_copias;
    if (!m_todas) {
        p.desde = m_desde;
        p.hasta = m_hasta;
    }
    return p;
}
