#pragma once

// The ad intake screen's state: the pasted text, its local reading, the
// resolution against the catalogue on the server (or on the device when the
// server fails), and the screen's own creation form.

#include "CrearVehiculoViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AnuncioImportViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a Aplicacion.alta")

    Q_PROPERTY(CrearVehiculoViewModel *formulario READ formulario CONSTANT)
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar NOTIFY cambiosSinGuardarChanged)
    Q_PROPERTY(QString textoAnuncio READ textoAnuncio WRITE setTextoAnuncio NOTIFY textoAnuncioChanged)
    Q_PROPERTY(bool puedeExtraer READ puedeExtraer NOTIFY estadoChanged)
    Q_PROPERTY(bool extrayendo READ extrayendo NOTIFY estadoChanged)
    Q_PROPERTY(bool seExtrajoAlgo READ seExtrajoAlgo NOTIFY estadoChanged)
    Q_PROPERTY(QString avisoLongitud READ avisoLongitud NOTIFY estadoChanged)

public:
    AnuncioImportViewModel(std::shared_ptr<CatalogRepository> catalogo,
                           std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent = nullptr);
    ~AnuncioImportViewModel() override;

    CrearVehiculoViewModel *formulario() const { return m_formulario; }
    QString textoAnuncio() const { return m_texto; }
    void setTextoAnuncio(const QString &texto);
    bool puedeExtraer() const;
    bool extrayendo() const { return m_extrayendo; }
    bool seExtrajoAlgo() const { return m_seExtrajoAlgo; }
    // Said when the pasted text is longer than what is read.
    QString avisoLongitud() const;

    QCoro::Task<void> extraer();
    Q_INVOKABLE void pedirExtraccion();
    Q_INVOKABLE void reiniciar();
    // The screen holds what leaving would lose.
    bool cambiosSinGuardar() const;

signals:
    void cambiosSinGuardarChanged();
    void textoAnuncioChanged();
    void estadoChanged();

private:
    CrearVehiculoViewModel *m_formulario;
    QString m_texto;
    bool m_extrayendo = false;
    bool m_seExtrajoAlgo = false;
};
