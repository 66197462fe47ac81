#pragma once

// What the version picker shows: the versions of a year filtered by the search
// text over each version's name and, failing that, its subtitle (engine and
// transmission); accents and case are ignored.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FiltroVersiones : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Versions as maps {id, nombre, subtitulo}, in the order to show.
    Q_PROPERTY(QVariantList versiones READ versiones WRITE setVersiones NOTIFY versionesChanged)
    Q_PROPERTY(QString busqueda READ busqueda WRITE setBusqueda NOTIFY busquedaChanged)
    Q_PROPERTY(QVariantList filtradas READ filtradas NOTIFY resultadoChanged)
    Q_PROPERTY(bool sinCoincidencias READ sinCoincidencias NOTIFY resultadoChanged)
    Q_PROPERTY(QString textoSinCoincidencias READ textoSinCoincidencias NOTIFY resultadoChanged)

public:
    using QObject::QObject;

    QVariantList versiones() const { return m_versiones; }
    void setVersiones(const QVariantList &v);
    QString busqueda() const { return m_busqueda; }
    void setBusqueda(const QString &v);

    QVariantList filtradas() const;
    bool sinCoincidencias() const { return filtradas().isEmpty(); }
    QString textoSinCoincidencias() const;

signals:
    void versionesChanged();
    void busquedaChanged();
    void resultadoChanged();

private:
    QVariantList m_versiones;
    QString m_busqueda;
};
