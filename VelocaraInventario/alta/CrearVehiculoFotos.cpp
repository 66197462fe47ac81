// The intake form's photos at full size, in upload order (the first is the
// principal one), mirrored in the grid that shows, reorders and removes them.

#include "CrearVehiculoViewModel.h"

#include "fotos/CompresionFotos.h"

#include <QPointer>

namespace {

QList<QImage> sinNulas(QList<QImage> fotos)
{
    fotos.removeIf([](const QImage &i) { return i.isNull(); });
    return fotos;
}

} // namespace

void CrearVehiculoViewModel::fotosCambiadas()
{
    m_copiandoACuadricula = true;
    m_cuadriculaFotos.poner(m_fotos);
    m_copiandoACuadricula = false;
    emit fotosChanged();
}

void CrearVehiculoViewModel::setFotos(QList<QImage> fotos)
{
    m_fotos = sinNulas(std::move(fotos));
    fotosCambiadas();
}

void CrearVehiculoViewModel::agregarFotos(const QList<QImage> &fotos)
{
    const QList<QImage> nuevas = sinNulas(fotos);
    if (nuevas.isEmpty())
        return;
    m_fotos.append(nuevas);
    // Appended one by one, so the pictures already in the grid keep their cells.
    m_copiandoACuadricula = true;
    for (const QImage &i : nuevas)
        m_cuadriculaFotos.agregar(i);
    m_copiandoACuadricula = false;
    emit fotosChanged();
}

void CrearVehiculoViewModel::agregarFotosDeArchivos(const QList<QUrl> &archivos)
{
    if (!archivos.isEmpty())
        leerFotosDeArchivos(archivos);
}

QCoro::Task<void> CrearVehiculoViewModel::leerFotosDeArchivos(QList<QUrl> archivos)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const quint64 numero = ++m_lecturasFotos;
    // The form this reading was chosen for: emptying the form abandons it.
    const lectura::Abandono abandono = m_abandonoFotos;
    auto avance = [yo, numero](int hechas, int total) {
        if (yo && numero == yo->m_lecturasFotos)
            yo->ponerImportandoFotos(compresion::textoImportando(hechas, total));
    };
    ++m_leyendoFotos;
    emit importandoFotosChanged();
    const compresion::ArchivosLeidos leidos =
        co_await compresion::leerArchivosEnSegundoPlano(std::move(archivos), avance, abandono);
    // The form was left or emptied meanwhile: its photos go to no other.
    if (!yo || leidos.abandonada || abandono.abandonada())
        co_return;
    agregarFotos(leidos.imagenes);
    const QString aviso = compresion::avisoDe(leidos);
    if (aviso != m_avisoFotos) {
        m_avisoFotos = aviso;
        emit avisoFotosChanged();
    }
    // Only now the photos are complete.
    --m_leyendoFotos;
    if (numero == m_lecturasFotos)
        m_importandoFotos.clear();
    emit importandoFotosChanged();
}

void CrearVehiculoViewModel::recibirDe(CameraViewModel *camara)
{
    if (!camara)
        return;
    QPointer<CrearVehiculoViewModel> yo(this);
    camara->entregarA([yo]() -> CameraViewModel::Entrega {
        if (!yo)
            return {};
        // Tied to the form as it is now, as chosen files are: emptying it
        // abandons the photo.
        const lectura::Abandono abandono = yo->m_abandonoFotos;
        ++yo->m_leyendoFotos;
        emit yo->importandoFotosChanged();
        return [yo, abandono](const QList<QImage> &fotos) {
            if (!yo || abandono.abandonada())
                return;
            yo->agregarFotos(fotos);
            --yo->m_leyendoFotos;
            emit yo->importandoFotosChanged();
        };
    });
}

void CrearVehiculoViewModel::ponerImportandoFotos(const QString &texto)
{
    if (texto == m_importandoFotos)
        return;
    m_importandoFotos = texto;
    emit importandoFotosChanged();
}

void CrearVehiculoViewModel::dejarLecturasFotos()
{
    if (m_leyendoFotos == 0)
        return;
    m_abandonoFotos.abandonar();
    m_abandonoFotos = lectura::Abandono();
    m_leyendoFotos = 0;
    ++m_lecturasFotos;
    m_importandoFotos.clear();
    emit importandoFotosChanged();
}

void CrearVehiculoViewModel::quitarFoto(int indice)
{
    if (indice < 0 || indice >= m_fotos.size())
        return;
    m_fotos.removeAt(indice);
    fotosCambiadas();
}

void CrearVehiculoViewModel::moverFoto(int desde, int hasta)
{
    if (desde < 0 || desde >= m_fotos.size() || hasta < 0 || hasta >= m_fotos.size() || desde == hasta)
        return;
    m_fotos.move(desde, hasta);
    fotosCambiadas();
}
