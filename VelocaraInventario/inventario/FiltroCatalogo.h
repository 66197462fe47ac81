#pragma once

// What the catalogue list picker shows: the caller's entries filtered by the
// search text (accents and case ignored), and at most one status row.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FiltroCatalogo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The caller's entries, each a map with at least the two keys below.
    Q_PROPERTY(QVariantList entradas READ entradas WRITE setEntradas NOTIFY entradasChanged)
    // Key of an entry's name (shown and searched); "nombre" unless told.
    Q_PROPERTY(QString claveNombre READ claveNombre WRITE setClaveNombre NOTIFY entradasChanged)
    Q_PROPERTY(bool cargando READ cargando WRITE setCargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(QVariantList filtradas READ filtradas NOTIFY resultadoChanged)
    Q_PROPERTY(Estado estado READ estado NOTIFY resultadoChanged)
    Q_PROPERTY(QString textoSinCoincidencias READ textoSinCoincidencias NOTIFY resultadoChanged)

public:
    enum class Estado { Ninguno, Cargando, SinCoincidencias };
    Q_ENUM(Estado)

    using QObject::QObject;

    QVariantList entradas() const { return m_entradas; }
    void setEntradas(const QVariantList &v);
    QString claveNombre() const { return m_claveNombre; }
    void setClaveNombre(const QString &v);
    bool cargando() const { return m_cargando; }
    void setCargando(bool v);
    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &v);

    QVariantList filtradas() const;
    Estado estado() const;
    QString textoSinCoincidencias() const;

signals:
    void entradasChanged();
    void cargandoChanged();
    void busquedaChanged();
    void resultadoChanged();

private:
    QVariantList m_entradas;
    QString m_claveNombre = QStringLiteral("nombre");
    bool m_cargando = false;
    QString m_busqueda;
};
