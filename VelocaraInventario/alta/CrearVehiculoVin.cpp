// The intake form's VIN: a decoded VIN walks the catalogue by name and writes
// the technical data it brings; a typed VIN is checked against the inventory.

#include "CrearVehiculoViewModel.h"

#include "CatalogoAlta.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QPointer>

#include <cmath>

using namespace alta;

// Taking vin by value puts it in the coroutine frame, so the lambdas below can hold references to
// it while the walk is suspended. Technical data is written only when the walk ends on a model
// year.
QCoro::Task<void> CrearVehiculoViewModel::aplicarVinDecodificado(VinDecodificado vin)
{
    if (!vin.marca || vin.marca->isEmpty())
        co_return;
    // The form can be destroyed during a co_await, so this guarded pointer is tested after each
    // one before members are used again.
    QPointer<CrearVehiculoViewModel> yo(this);
    empezarCatalogo();
    Recorrido r;
    r.marca = [&](const QList<MarcaCatalogo> &l) { return emparejarNombre(l, *vin.marca); };
    if (vin.modelo && !vin.modelo->isEmpty())
        r.modelo = [&](const QList<ModeloCatalogo> &l) { return emparejarNombre(l, *vin.modelo); };
    if (!vin.anioCandidatos.isEmpty())
        r.anio = [&](const QList<AnioCatalogo> &l) -> std::optional<AnioCatalogo> {
            // The first listed year among the candidates wins, so the catalogue's order decides
            // when several fit. Comparing the year with its own int cast rejects values that int
            // cannot hold.
            for (const AnioCatalogo &a : l)
                if (vin.anioCandidatos.contains(static_cast<int>(a.anio)) && a.anio == static_cast<int>(a.anio))
                    return a;
            return std::nullopt;
        };
    const FinRecorrido fin = co_await recorrerCatalogo(std::move(r));
    if (!yo)
        co_return;
    if (fin.anio) {
        std::optional<QString> trim;
        std::optional<qint64> cilindros;
        if (const auto &d = vin.detalles) {
            // One decimal is kept, so 1.998 is written as "2.0L"; NaN and infinity are left out.
            if (d->motorLitros && std::isfinite(*d->motorLitros))
                asignarAuto(QStringLiteral("motor"), QString::asprintf("%.1fL", *d->motorLitros));
            if (d->cilindros)
                asignarAuto(QStringLiteral("cilindros"), QString::number(*d->cilindros));
            if (d->transmision)
                asignarAuto(QStringLiteral("transmision"), etiquetaTransmision(*d->transmision));
            if (d->puertas)
                asignarAuto(QStringLiteral("puertas"), QString::number(*d->puertas));
            trim = d->trim;
            if (d->cilindros)
                cilindros = *d->cilindros;
        }
        co_await elegirVersionAutomatica(fin.anio->id, std::nullopt, true, trim, cilindros);
        if (!yo)
            co_return;
    }
    // Also reached when no year matched, so that the call pairs with empezarCatalogo.
    terminarCatalogo();
}

QCoro::Task<void> CrearVehiculoViewModel::verificarVinDuplicado()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    // Raised before the length check, so shortening the VIN also discards a reply still on its
    // way.
    const quint64 gen = ++m_genDuplicado;
    const QString v = lectura::recortarTodo(m_vin).toUpper();
    const QString enLista = v.size() == 17 && m_buscarEnLista ? m_buscarEnLista(v).value_or(QString()) : QString();
    if (enLista != m_vinEnLista) {
        m_vinEnLista = enLista;
        emit vinDuplicadoChanged();
    }
    if (v.size() != 17) {
        if (m_vinDuplicado) {
            m_vinDuplicado.reset();
            emit vinDuplicadoChanged();
        }
        co_return;
    }
    const auto repo = m_vehiculos;
    auto hallado = co_await sinFalla(repo->buscarPorVIN(v));
    // Only the answer for the latest VIN is shown.
    if (!yo || gen != m_genDuplicado)
        co_return;
    // An empty outer value clears the earlier duplicate just as an empty search result does.
    m_vinDuplicado = hallado ? std::move(*hallado) : std::nullopt;
    emit vinDuplicadoChanged();
}

void CrearVehiculoViewModel::pedirVerificacionVin()
{
    // The task is not awaited; its outcome arrives through vinDuplicadoChanged.
    verificarVinDuplicado();
}
