// Demo accounts: sign-in for staff, a workshop and a partner; push devices.
//   ventas@demo.mx / demo    dealership staff
//   taller@demo.mx / demo    workshop ("TALLER")
//   socio@demo.mx  / demo    partner (the staff sign-in refuses it, the partner one, in SocioDemo.cpp, accepts)

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
using catalogo_demo::json;
} // namespace

// Registers the account routes on the server it is given. Sign-in is worked out per request from
// the posted email and password, while the remaining routes hand over replies fixed at
// registration, so they answer the same whatever is sent to them.
void registrarCuentasDemo(ServidorPrueba &s)
{
    s.cuando("POST", QStringLiteral("/v1/auth/login"), [](const PeticionGrabada &p) {
        const QJsonObject cuerpo = p.json().toObject();
        const QString email = cuerpo.value(QLatin1String("email")).toString().toLower();
        const QString password = cuerpo.value(QLatin1String("password")).toString();
        // Tested before the address, and answered exactly like an unknown address below, so the
        // reply does not tell which of the two was wrong.
        if (password != QLatin1String("demo"))
            return RespuestaPrueba::json(json(QJsonObject{{"message", "Correo o contraseña incorrectos."}}), 401);
        if (email == QLatin1String("ventas@demo.mx"))
            return RespuestaPrueba::json(json(QJsonObject{{"apiKey", "demo-key"},
                                               {"apiSecret", "demo-secret"},
                                               {"empresa", QJsonObject{{"id", "emp-demo"}, {"nombre", "Autos Demo Chihuahua"}}},
                                               {"usuario", QJsonObject{{"nombre", "Vendedor Demo"}, {"tipoCuenta", "AGENCIA"}}}}));
        if (email == QLatin1String("taller@demo.mx"))
            return RespuestaPrueba::json(json(QJsonObject{{"apiKey", "taller-key"},
                                               {"apiSecret", "taller-secret"},
                                               {"empresa", QJsonObject{{"id", "taller-demo"}, {"nombre", "Taller Demo"}}},
                                               {"usuario", QJsonObject{{"nombre", "Jefe de taller"}, {"tipoCuenta", "TALLER"}}}}));
        return RespuestaPrueba::json(json(QJsonObject{{"message", "Correo o contraseña incorrectos."}}), 401);
    });

    // The three members are present but null, so the reply carries no session.
    s.cuando("POST", QStringLiteral("/v1/socio/login-apple"),
             RespuestaPrueba::json(json(QJsonObject{{"token", QJsonValue::Null}, {"nombre", QJsonValue::Null}, {"email", QJsonValue::Null}})));

    // Nothing is recorded, so registering a device twice gets the same answer.
    s.cuando("POST", QStringLiteral("/v1/push/dispositivos"), RespuestaPrueba::json(R"({"ok":true})"));
    s.cuando("POST", QStringLiteral("/v1/socio/dispositivos"), RespuestaPrueba::json(R"({"ok":true})"));
    s.cuando("GET", QStringLiteral("/app/version.json"),
             RespuestaPrueba::json(R"({"build":1,"ios":"https://velocara.mx/ios","mac":"https://velocara.mx/mac.zip"})"));
}
