#include "FabricaFotos.h"

#include "Aplicacion.h"

FabricaFotos::FabricaFotos(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaFotos::~FabricaFotos() = default;
