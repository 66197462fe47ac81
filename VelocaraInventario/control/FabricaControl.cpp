#include "FabricaControl.h"

#include "Aplicacion.h"

FabricaControl::FabricaControl(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaControl::~FabricaControl() = default;
