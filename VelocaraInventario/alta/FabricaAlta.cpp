#include "FabricaAlta.h"

#include "Aplicacion.h"

FabricaAlta::FabricaAlta(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaAlta::~FabricaAlta() = default;
