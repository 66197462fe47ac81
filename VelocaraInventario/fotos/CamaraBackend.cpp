#include "CamaraBackend.h"

#include "ModuloDiferido.h"
#include "Registro.h"

namespace {

// Stands in for the system's camera when its library cannot be loaded: it has
// no devices, so the camera screen says there is no camera.
class CamaraAusente : public CamaraBackend
{
public:
    Permiso permiso() const override { return Permiso::Autorizado; }
    QCoro::Task<bool> pedirPermiso() override { co_return true; }
    QList<DispositivoCamara> descubrir(const QList<DispositivoCamara::Tipo> &) override { return {}; }
    bool activar(const QString &) override { return false; }
    bool flashSoportado() const override { return false; }
    void iniciarSesion() override { }
    void detenerSesion() override { }
    void ponerSalidaVideo(QObject *) override { }
    void capturar(bool) override { emit capturada(QImage()); }
};

} // namespace

std::unique_ptr<CamaraBackend> nuevaCamaraDelSistema()
{
    QString error;
    auto *nueva = modulo_diferido::funcionComo<CamaraBackend *()>("velocara_camara", "velocara_nueva_camara", &error);
    if (!nueva) {
        qCWarning(lcModulos) << "No se pudo cargar la cámara:" << error;
        return std::make_unique<CamaraAusente>();
    }
    return std::unique_ptr<CamaraBackend>(nueva());
}
