#pragma once

#include "Decimal.h"
#include "VehiclesRepository.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What a typed sale price means: the price to the cent, or why there is none.
struct LecturaPrecio
{
    enum class Motivo { Valido, Vacio, Ilegible, FueraDeRango };
    Motivo motivo = Motivo::Vacio;
    std::optional<Decimal> precio; // only when valid

    // Every "," and "$" removed, spaces and tabs trimmed at both ends; then a
    // decimal number ("." before the decimals, optional sign and exponent)
    // from 1 to 999,999,999, taken to the nearest cent (halves up). Read
    // exactly: "inf", "nan" and other non-numbers are unreadable.
    static LecturaPrecio leer(const QString &texto);
};

// The "Vendido" sheet: who sold a vehicle and for how much. It offers the
// seller names already registered. Confirming hands the trimmed name and the
// price to the presenter (`confirmado`); a sheet opened to record the sale
// (`registraVenta`) also marks the vehicle sold on the server first, and stays
// open with the server's message when that fails.
class VendidoPorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString tituloAuto READ tituloAuto CONSTANT)
    Q_PROPERTY(QString textoBoton READ textoBoton CONSTANT)
    Q_PROPERTY(bool registraVenta READ registraVenta CONSTANT)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY nombreChanged)
    Q_PROPERTY(QString precio READ precio WRITE setPrecio NOTIFY precioChanged)
    Q_PROPERTY(QStringList sugerencias READ sugerencias NOTIFY sugerenciasChanged)
    Q_PROPERTY(QStringList sugerenciasFiltradas READ sugerenciasFiltradas NOTIFY sugerenciasFiltradasChanged)
    Q_PROPERTY(bool puedeConfirmar READ puedeConfirmar NOTIFY validacionChanged)
    // "Falta: nombre, precio." while something is missing; empty otherwise.
    Q_PROPERTY(QString faltantes READ faltantes NOTIFY validacionChanged)
    // Why a typed price cannot be taken; empty while it can (or nothing is typed).
    Q_PROPERTY(QString avisoPrecio READ avisoPrecio NOTIFY validacionChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // `registraVenta`: confirming marks `vehiculo` sold through `vehiculos`.
    VendidoPorViewModel(VehiclesRepository &vehiculos, VehiculoListado vehiculo, QString nombreInicial,
                        QString precioInicial, QString textoBoton, bool registraVenta, QObject *parent = nullptr);
    // For a presenter that only has the vehicle's title: it hands the values over.
    VendidoPorViewModel(VehiclesRepository &vehiculos, QString tituloAuto, QString nombreInicial,
                        QString precioInicial, QString textoBoton, QObject *parent = nullptr);

    // "Marca Modelo Año · Ref".
    static QString tituloDe(const VehiculoListado &v);
    // A confirmed price as the edit form keeps it: digits only when whole
    // ("250000"), else the decimal text ("1234.57", "1234.5").
    static QString textoDePrecio(Decimal precio);
    // Case- and accent-insensitive form used to match suggestions.
    static QString plegar(const QString &texto);

    QString tituloAuto() const { return m_titulo; }
    QString textoBoton() const { return m_textoBoton; }
    bool registraVenta() const { return m_registraVenta; }
    QString nombre() const { return m_nombre; }
    void setNombre(const QString &v);
    QString precio() const { return m_precio; }
    void setPrecio(const QString &v);
    QStringList sugerencias() const { return m_sugerencias; }
    QStringList sugerenciasFiltradas() const;
    bool puedeConfirmar() const;
    QString faltantes() const;
    QString avisoPrecio() const;
    bool guardando() const { return m_guardando; }
    QString error() const { return m_error; }

    std::optional<Decimal> precioNumerico() const { return LecturaPrecio::leer(m_precio).precio; }

    // When the sheet shows: the initial texts, then the registered seller names
    // (a failure leaves the list empty).
    QCoro::Task<void> cargarVendedoresTarea();
    // Hands the values over when they are valid; false when nothing was done
    // or, when it records the sale, the server refused it.
    QCoro::Task<bool> confirmarTarea();

    Q_INVOKABLE void cargarVendedores();
    Q_INVOKABLE void elegirSugerencia(const QString &nombre) { setNombre(nombre); }
    Q_INVOKABLE void confirmar();
    // The sheet opened again from a failure's notice: the name and the price
    // it held, and that failure's text. Called once shown, after the
    // initial texts went in, so that leaving it asks.
    Q_INVOKABLE void restaurar(const QString &nombre, const QString &precio, const QString &falla);

signals:
    void nombreChanged();
    void precioChanged();
    void sugerenciasChanged();
    void sugerenciasFiltradasChanged();
    void validacionChanged();
    void guardandoChanged();
    void errorChanged();
    // The trimmed name and the price (as `textoDePrecio` writes it).
    void confirmado(const QString &nombre, const QString &precio);
    // The server marked the vehicle sold (only when the sheet records the sale).
    void vendido(const QString &vehiculoId);
    // The sheet's work is done; the view closes it.
    void cerrar();

private:
    void ponerGuardando(bool v);
    void ponerError(const QString &v);

    VehiclesRepository &m_vehiculos;
    VehiculoListado m_vehiculo;
    QString m_titulo;
    QString m_nombreInicial;
    QString m_precioInicial;
    QString m_textoBoton;
    bool m_registraVenta = false;
    QString m_nombre;
    QString m_precio;
    QStringList m_sugerencias;
    bool m_guardando = false;
    QString m_error;
};
