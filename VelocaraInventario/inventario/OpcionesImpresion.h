#pragma once

#include "Impresora.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the print dialog asks: the printer (of the installed ones), how many
// copies and which pages of the document. Starts at the system's default
// printer (else the first), one copy, every page, and 1 to the last page as
// the range; changing either end of the range chooses the range. `aviso` says
// in words why the choices cannot be printed (no printer installed, copies or
// pages outside what the document has); then `puedeImprimir` is false.
class OpcionesImpresion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La vista previa de fichas lo prepara")
    Q_PROPERTY(QStringList impresoras READ impresoras NOTIFY cambiaron)
    Q_PROPERTY(bool hayImpresoras READ hayImpresoras NOTIFY cambiaron)
    // The chosen printer, as a position in `impresoras`.
    Q_PROPERTY(int impresora READ impresora WRITE setImpresora NOTIFY cambiaron)
    Q_PROPERTY(int copias READ copias WRITE setCopias NOTIFY cambiaron)
    Q_PROPERTY(int maximoCopias READ maximoCopias CONSTANT)
    Q_PROPERTY(bool todas READ todas WRITE setTodas NOTIFY cambiaron)
    Q_PROPERTY(int desde READ desde WRITE setDesde NOTIFY cambiaron)
    Q_PROPERTY(int hasta READ hasta WRITE setHasta NOTIFY cambiaron)
    Q_PROPERTY(int paginas READ paginas NOTIFY cambiaron)
    // "de 3": the document's length beside the range.
    Q_PROPERTY(QString deTotal READ deTotal NOTIFY cambiaron)
    Q_PROPERTY(QString aviso READ aviso NOTIFY cambiaron)
    Q_PROPERTY(bool puedeImprimir READ puedeImprimir NOTIFY cambiaron)

public:
    static constexpr int kMaximoCopias = 99;

    using QObject::QObject;

    // Fresh choices for a document of `paginas` pages on `instaladas`.
    void preparar(Impresora::Instaladas instaladas, int paginas);
    // The request the choices make, when they make one.
    std::optional<Impresora::Pedido> pedido() const;

    QStringList impresoras() const { return m_instaladas.nombres; }
    bool hayImpresoras() const { return !m_instaladas.nombres.isEmpty(); }
    int impresora() const { return m_impresora; }
    void setImpresora(int v);
    int copias() const { return m_copias; }
    void setCopias(int v);
    int maximoCopias() const { return kMaximoCopias; }
    bool todas() const { return m_todas; }
    void setTodas(bool v);
    int desde() const { return m_desde; }
    void setDesde(int v) { ponerExtremo(m_desde, v); }
    int hasta() const { return m_hasta; }
    void setHasta(int v) { ponerExtremo(m_hasta, v); }
    int paginas() const { return m_paginas; }
    QString deTotal() const;
    QString aviso() const;
    bool puedeImprimir() const { return aviso().isEmpty(); }

signals:
    void cambiaron();

private:
    // Either end of the range, which chooses the range.
    void ponerExtremo(int &extremo, int v);

    Impresora::Instaladas m_instaladas;
    int m_impresora = -1;
    int m_copias = 1;
    bool m_todas = true;
    int m_desde = 1;
    int m_hasta = 1;
    int m_paginas = 0;
};
