#include "FabricaCitas.h"

#include "Aplicacion.h"

FabricaCitas::FabricaCitas(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaCitas::~FabricaCitas() = default;
