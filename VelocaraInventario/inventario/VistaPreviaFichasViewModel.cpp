/*
 * Keeps the address of one PDF and lets the user print it or save a copy. mostrar sets m_url,
 * called directly or at the end of generar, and urlChanged then refreshes the page count, titles
 * and suggested names, which are worked out on each read. Both coroutines check a QPointer to the
 * object after each wait before touching members. A copy goes from guardarCopia to copiar, or
 * waits in m_reemplazoPendiente until the user confirms or cancels.
 */
#include "VistaPreviaFichasViewModel.h"
#include "CopiaArchivo.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
// A name that is safe as one file name: no folders, no control characters.
QString nombreDeArchivo(QString texto)
{
    static const QRegularExpression prohibidos(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    // Traced: " ../Ficha: 7 " becomes " ..-Ficha- 7 ", loses its outer spaces, then its leading
    // dots, and ends as "-Ficha- 7". A text of dots alone comes back empty, so the caller needs a
    // fallback.
    texto.replace(prohibidos, QStringLiteral("-"));
    texto = texto.trimmed();
    while (texto.startsWith(QLatin1Char('.')))
        texto.remove(0, 1);
    return texto;
}
} // namespace

VistaPreviaFichasViewModel::VistaPreviaFichasViewModel(Servicios servicios, QObject *parent)
    : QObject(parent), m_servicios(std::move(servicios))
{
}

// Asks paginasPdf on each call, with nothing cached here, and the titles and job name call it
// again for themselves. An empty or remote address gives 0.
int VistaPreviaFichasViewModel::paginas() const
{
    if (!m_url.isLocalFile())
        return 0;
    return paginasPdf(m_url.toLocalFile());
}

QString VistaPreviaFichasViewModel::titulo() const
{
    const int n = paginas();
    return n == 1 ? QStringLiteral("1 ficha") : QString::number(n) + QStringLiteral(" fichas");
}

QString VistaPreviaFichasViewModel::nombreTrabajo() const
{
    const int n = paginas();
    return n == 1 ? QStringLiteral("Ficha") : QStringLiteral("Fichas (") + QString::number(n) + QLatin1Char(')');
}

QString VistaPreviaFichasViewModel::nombreSugerido() const
{
    // Named after what it holds, never after the working file's own name.
    QString base = nombreDeArchivo(m_documento.isEmpty() ? m_nombreBase : m_documento);
    // Empty when mostrar was used without generar and no documento is set, or when cleaning left
    // nothing; the job name then serves, as in "Fichas (3).pdf".
    if (base.isEmpty())
        base = nombreDeArchivo(nombreTrabajo());
    return base + QStringLiteral(".pdf");
}

void VistaPreviaFichasViewModel::setDocumento(const QString &documento)
{
    if (documento == m_documento)
        return;
    m_documento = documento;
    // The names and titles that depend on documento notify through urlChanged, so it is emitted
    // although m_url stays the same.
    emit urlChanged();
}

QString VistaPreviaFichasViewModel::tituloGuardar() const
{
    if (!m_documento.isEmpty())
        return QStringLiteral("Guardar una copia del ") + m_documento.toLower();
    return paginas() == 1 ? QStringLiteral("Guardar una copia de la ficha")
                          : QStringLiteral("Guardar una copia de las fichas");
}

QUrl VistaPreviaFichasViewModel::carpetaSugerida() const
{
    return CopiaArchivo::carpetaSugerida();
}

QUrl VistaPreviaFichasViewModel::archivoSugerido() const
{
    return CopiaArchivo::archivoSugerido(nombreSugerido());
}

void VistaPreviaFichasViewModel::ponerError(const QString &v)
{
    if (v == m_error)
        return;
    m_error = v;
    emit errorChanged();
}

void VistaPreviaFichasViewModel::ponerGenerando(bool v)
{
    if (v == m_generando)
        return;
    m_generando = v;
    emit generandoChanged();
}

void VistaPreviaFichasViewModel::mostrar(const QUrl &archivo)
{
    m_url = archivo;
    emit urlChanged();
}

QCoro::Task<void> VistaPreviaFichasViewModel::generar(QList<VehiculoListado> vehiculos)
{
    // m_generando is set before the first wait, so a second call made meanwhile returns here
    // instead of starting a parallel run.
    if (vehiculos.isEmpty() || m_generando)
        co_return;
    QPointer<VistaPreviaFichasViewModel> yo(this);
    ponerError(QString());
    ponerGenerando(true);
    m_nombreBase = vehiculos.size() == 1 ? QStringLiteral("Ficha ") + vehiculos.first().ref : QStringLiteral("Fichas");

    std::optional<EmpresaMarca> marca;
    try {
        marca = co_await m_servicios.empresa->obtenerMarcaEmpresa();
    } catch (...) {
        marca.reset();
    }
    if (!yo)
        co_return;
    const std::optional<QString> archivo = co_await m_servicios.generador->generar(vehiculos, marca);
    if (!yo)
        co_return;
    ponerGenerando(false);
    // m_url is left as it was, so a file shown earlier stays in place beside the error.
    if (!archivo) {
        ponerError(QStringLiteral("No se pudo generar la ficha. Intenta de nuevo."));
        co_return;
    }
    mostrar(QUrl::fromLocalFile(*archivo));
}

void VistaPreviaFichasViewModel::imprimir()
{
    if (!m_url.isLocalFile() || !m_servicios.impresora)
        return;
    m_opcionesImpresion.preparar(m_servicios.impresora->instaladas(), paginas());
    emit dialogoImprimirPedido();
}

QCoro::Task<void> VistaPreviaFichasViewModel::imprimirConOpciones()
{
    const std::optional<Impresora::Pedido> pedido = m_opcionesImpresion.pedido();
    if (!m_url.isLocalFile() || !m_servicios.impresora || !pedido)
        co_return;
    QPointer<VistaPreviaFichasViewModel> yo(this);
    ponerError({});
    // Jobs may overlap, so they are counted and the signal goes out only when the first starts and
    // the last ends: two overlapping jobs count 1, 2, 1, 0 and emit twice.
    if (m_trabajosEnCurso++ == 0)
        emit imprimiendoChanged();
    auto trabajo = m_servicios.impresora->imprimir(m_url.toLocalFile(), nombreTrabajo(), *pedido);
    const Impresora::Resultado resultado = co_await std::move(trabajo);
    if (!yo)
        co_return;
    if (--m_trabajosEnCurso == 0)
        emit imprimiendoChanged();
    if (resultado == Impresora::Resultado::Fallo)
        ponerError(QStringLiteral("No se pudo imprimir la ficha."));
}

void VistaPreviaFichasViewModel::guardarCopia(const QUrl &destino)
{
    if (!m_url.isLocalFile())
        return;
    // A new attempt: the last one's failure no longer stands.
    ponerError({});
    const QString ruta = CopiaArchivo::rutaElegida(destino, QStringLiteral(".pdf"));
    if (ruta.isEmpty()) {
        ponerError(QStringLiteral("No se pudo guardar la copia de la ficha: elige una carpeta de esta computadora."));
        return;
    }
    // When ruta is the shown file itself there is nothing to copy and it counts as saved; an
    // occupied place waits for confirmarReemplazo; otherwise the copy is made at once.
    const CopiaArchivo::Lugar lugar = CopiaArchivo::lugar(m_url.toLocalFile(), ruta);
    if (lugar == CopiaArchivo::Lugar::elMismo) {
        m_copiaGuardada = QUrl::fromLocalFile(ruta);
        emit copiaGuardadaChanged();
        return;
    }
    if (lugar == CopiaArchivo::Lugar::ocupado) {
        m_reemplazoPendiente = QUrl::fromLocalFile(ruta);
        emit reemplazoPendienteChanged();
        return;
    }
    copiar(ruta);
}

void VistaPreviaFichasViewModel::confirmarReemplazo()
{
    if (m_reemplazoPendiente.isEmpty())
        return;
    const QString ruta = m_reemplazoPendiente.toLocalFile();
    // Cleared before copying, with the path taken first, so the question is closed even if the
    // copy fails and a second confirmation does nothing.
    m_reemplazoPendiente.clear();
    emit reemplazoPendienteChanged();
    copiar(ruta);
}

void VistaPreviaFichasViewModel::cancelarReemplazo()
{
    if (m_reemplazoPendiente.isEmpty())
        return;
    m_reemplazoPendiente.clear();
    emit reemplazoPendienteChanged();
}

void VistaPreviaFichasViewModel::copiar(const QString &destino)
{
    // An empty text means success; otherwise it is the reason shown to the user, and
    // m_copiaGuardada keeps the earlier copy.
    const QString falla = CopiaArchivo::copiar(m_url.toLocalFile(), destino);
    if (!falla.isEmpty()) {
        ponerError(QStringLiteral("No se pudo guardar la copia de la ficha en ") + destino + QStringLiteral(": ") + falla
                   + QLatin1Char('.'));
        return;
    }
    m_copiaGuardada = QUrl::fromLocalFile(destino);
    emit copiaGuardadaChanged();
}

void VistaPreviaFichasViewModel::abrirCopia()
{
    if (m_copiaGuardada.isEmpty() || !m_servicios.abrir)
        return;
    if (!m_servicios.abrir(m_copiaGuardada))
        ponerError(QStringLiteral("No se pudo abrir la copia guardada."));
}
