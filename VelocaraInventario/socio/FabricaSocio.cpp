#include "FabricaSocio.h"

#include "Aplicacion.h"

FabricaSocio::FabricaSocio(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaSocio::~FabricaSocio() = default;
