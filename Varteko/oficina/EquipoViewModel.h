#pragma once

#include "TextoAcotado.h"
#include "VistaOficina.h"

#include <QStringList>
#include <QVariantList>

namespace Varteko {

// A technician's month: hours, pay (each entry's own cost per hour) and the
// labour charged, over the entries whose date falls in the calendar month of
// `ahora` (local time).
struct MesTecnico
{
    QList<TrabajoManoObra> trabajos; // newest first
    // None when the month's sum does not fit.
    std::optional<Cantidad> horas = Cantidad();
    std::optional<Dinero> aPagar = Dinero();
    std::optional<Dinero> cobrado = Dinero();

    static MesTecnico de(const QList<TrabajoManoObra> &trabajos, const QDateTime &ahora = QDateTime::currentDateTime());
};

// The open orders (not delivered) of a list, by folio.
QList<Orden> ordenesActivas(QList<Orden> ordenes);
// "#1001 · Nissan Sentra 2017".
QString textoOrden(const Orden &o);

// The team tab: the technicians by name with their open orders and hours of
// the month, and the open orders that have no technician yet.
class EquipoViewModel : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tecnicos READ tecnicos NOTIFY datosChanged)
    Q_PROPERTY(QStringList sinTecnico READ sinTecnico NOTIFY datosChanged)

public:
    using VistaOficina::VistaOficina;
    QVariantList tecnicos() const { return m_tecnicos; }
    QStringList sinTecnico() const { return m_sinTecnico; }

signals:
    void datosChanged();

protected:
    void recargar() override;

private:
    QVariantList m_tecnicos;
    QStringList m_sinTecnico;
};

// A screen on one technician (`tecnicoId`, given by the screen that opens it;
// 0 for none); another technician has the values proposed again.
class FichaTecnico : public Varteko::VistaOficina
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double tecnicoId READ tecnicoIdQml WRITE setTecnicoIdQml NOTIFY tecnicoIdChanged)

public:
    using VistaOficina::VistaOficina;

    qint64 tecnicoId() const { return m_tecnicoId; }
    void setTecnicoId(qint64 id);
    double tecnicoIdQml() const { return double(m_tecnicoId); }
    void setTecnicoIdQml(double id) { setTecnicoId(qint64(id)); }

signals:
    void tecnicoIdChanged();

private:
    qint64 m_tecnicoId = 0;
};

// One technician: data, the month's hours and money, open orders and the
// month's labour entries.
class TecnicoDetalleViewModel : public Varteko::FichaTecnico
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool existe READ existe NOTIFY datosChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY datosChanged)
    Q_PROPERTY(QString telefono READ telefono NOTIFY datosChanged)
    Q_PROPERTY(bool activo READ activo NOTIFY datosChanged)
    Q_PROPERTY(QString costoHora READ costoHora NOTIFY datosChanged)
    Q_PROPERTY(QString horasMes READ horasMes NOTIFY datosChanged)
    Q_PROPERTY(QString aPagar READ aPagar NOTIFY datosChanged)
    Q_PROPERTY(QString cobrado READ cobrado NOTIFY datosChanged)
    Q_PROPERTY(QVariantList ordenes READ ordenes NOTIFY datosChanged)
    Q_PROPERTY(QVariantList trabajos READ trabajos NOTIFY datosChanged)

public:
    using FichaTecnico::FichaTecnico;
    bool existe() const { return m_tecnico.has_value(); }
    QString nombre() const { return m_tecnico ? textoAcotado(m_tecnico->nombre, kLargoFila) : QString(); }
    QString telefono() const { return m_tecnico ? textoAcotado(m_tecnico->telefono, kLargoFila) : QString(); }
    bool activo() const { return m_tecnico && m_tecnico->activo; }
    QString costoHora() const;
    QString horasMes() const;
    QString aPagar() const;
    QString cobrado() const;
    QVariantList ordenes() const { return m_ordenes; }
    QVariantList trabajos() const { return m_trabajos; }

signals:
    void datosChanged();

protected:
    void recargar() override;

private:
    std::optional<Tecnico> m_tecnico;
    MesTecnico m_mes;
    QVariantList m_ordenes;
    QVariantList m_trabajos;
};

// A new technician (`tecnicoId` 0) or the edit of one; the stored values are
// loaded once, when the form first has them.
class TecnicoFormViewModel : public Varteko::FichaTecnico
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titulo READ titulo NOTIFY formaChanged)
    Q_PROPERTY(QString nombre MEMBER m_nombre NOTIFY formaChanged)
    Q_PROPERTY(QString telefono MEMBER m_telefono NOTIFY formaChanged)
    Q_PROPERTY(double costoHora MEMBER m_costoHora NOTIFY formaChanged)
    Q_PROPERTY(bool activo MEMBER m_activo NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)
    // What the form holds differs from what it opened with, and what, in the
    // words of the question before leaving (`QueSePierde`): a cost typed is
    // named although its field writes it back in its own format.
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY formaChanged)
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY formaChanged)

public:
    using FichaTecnico::FichaTecnico;
    QString titulo() const { return tecnicoId() > 0 ? QStringLiteral("Editar técnico") : QStringLiteral("Nuevo técnico"); }
    bool puedeGuardar() const;
    bool cambiosSinGuardar() const { return !queSinGuardar().isEmpty(); }
    QStringList queSinGuardar() const;
    Q_INVOKABLE bool guardar();

signals:
    void formaChanged();

protected:
    void recargar() override;

private:
    struct Forma
    {
        QString nombre, telefono;
        double costoHora = 0;
        bool activo = true;
    };
    Forma forma() const { return {m_nombre, m_telefono, m_costoHora, m_activo}; }

    QString m_nombre, m_telefono;
    double m_costoHora = 0;
    bool m_activo = true;
    Forma m_inicial; // as the form opened
};

// One labour entry on a work order. Proposed once when the order is first
// known: the order's technician, the workshop's rate and the payer of the
// order's kind. Saved in one transaction that re-reads the technician's cost
// and the order (which takes the technician when it has none).
class TrabajoViewModel : public Varteko::FormularioOrden
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList opciones READ opciones NOTIFY datosChanged)
    Q_PROPERTY(int indiceTecnico READ indiceTecnico NOTIFY formaChanged)
    Q_PROPERTY(QString descripcion MEMBER m_descripcion NOTIFY formaChanged)
    Q_PROPERTY(double horas READ horas WRITE setHoras NOTIFY formaChanged)
    Q_PROPERTY(QString textoHoras READ textoHoras NOTIFY formaChanged)
    Q_PROPERTY(double tarifa READ tarifa WRITE setTarifa NOTIFY formaChanged)
    Q_PROPERTY(int pagador READ pagador WRITE setPagador NOTIFY formaChanged)
    Q_PROPERTY(QStringList pagadores READ pagadores CONSTANT)
    Q_PROPERTY(QString total READ total NOTIFY formaChanged)
    Q_PROPERTY(bool puedeGuardar READ puedeGuardar NOTIFY formaChanged)
    // What the sheet holds differs from what it proposed, and what, in the
    // words of the question before leaving (`QueSePierde`): the hours of the
    // stepper, a rate typed (its field writes it back in its own format).
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY formaChanged)
    Q_PROPERTY(QStringList queSinGuardar READ queSinGuardar NOTIFY formaChanged)

public:
    using FormularioOrden::FormularioOrden;
    static constexpr qint64 kPasoHoras = 500;      // half an hour, in thousandths
    static constexpr qint64 kMaxHoras = 100'000;   // 100 hours

    QVariantList opciones() const { return m_opciones; }
    int indiceTecnico() const;
    double horas() const { return double(m_horas.enMilesimas()); }
    void setHoras(double milesimas);
    QString textoHoras() const;
    double tarifa() const { return double(m_tarifa.enCentavos()); }
    void setTarifa(double centavos);
    int pagador() const { return int(m_pagador); }
    void setPagador(int p);
    QStringList pagadores() const;
    QString total() const;
    bool puedeGuardar() const;
    bool cambiosSinGuardar() const { return !queSinGuardar().isEmpty(); }
    QStringList queSinGuardar() const;

    Q_INVOKABLE void elegirTecnico(int indice);
    Q_INVOKABLE void masHoras() { setHoras(horas() + kPasoHoras); }
    Q_INVOKABLE void menosHoras() { setHoras(horas() - kPasoHoras); }
    Q_INVOKABLE bool guardar();

    // The workshop's rate when none is given by the settings (tests, a store
    // opened without a session).
    std::optional<Dinero> tarifaTaller;

signals:
    void datosChanged();
    void formaChanged();

protected:
    void recargar() override;

private:
    std::optional<Orden> m_orden;
    QList<Tecnico> m_tecnicos; // offered: the active ones, plus the proposed one
    QVariantList m_opciones;
    std::optional<qint64> m_tecnicoId;
    QString m_descripcion;
    Cantidad m_horas = Cantidad::unidades(1);
    Dinero m_tarifa;
    Pagador m_pagador = Pagador::cliente;
    // As the sheet proposed them.
    std::optional<qint64> m_tecnicoInicial;
    QString m_descripcionInicial;
    Cantidad m_horasInicial = Cantidad::unidades(1);
    Dinero m_tarifaInicial;
    Pagador m_pagadorInicial = Pagador::cliente;
};

} // namespace Varteko
