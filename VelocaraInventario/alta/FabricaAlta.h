#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "CrearVehiculoViewModel.h"
#include "LoteCargaViewModel.h"
#include "VinImportViewModel.h"
#include "AnuncioImportViewModel.h"

class Aplicacion;

// The vehicle intake screens' view models and the one batch upload queue of the program.
// QML reaches it as `Aplicacion.alta`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaAlta : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

    // The queue of the whole program; the home menu's count reads it.
    Q_PROPERTY(LoteCargaViewModel *lote READ lote CONSTANT)

public:
    explicit FabricaAlta(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaAlta() override;

    LoteCargaViewModel *lote() const { return m_lote; }

    Q_INVOKABLE CrearVehiculoViewModel *nuevoFormulario();
    Q_INVOKABLE VinImportViewModel *nuevoPorVin();
    Q_INVOKABLE AnuncioImportViewModel *nuevoPorAnuncio();

    // The page every intake ends on once the vehicle is created: the created
    // unit with its tag section (a path under the module's root).
    Q_INVOKABLE QString paginaVehiculoCreado() const;

private:
    // The form's VIN check also looks into the program's upload queue.
    void conocerLista(CrearVehiculoViewModel *formulario) const;

    Aplicacion &m_app;
    LoteCargaViewModel *m_lote;
};
