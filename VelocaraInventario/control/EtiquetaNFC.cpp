/*
 * Takes a unit's token out of a link and runs the reading and writing of NFC tags. NFCTagReader
 * and NFCTagWriter each wrap a device interface, allow one operation at a time through
 * m_trabajando, and announce a result only when it differs from the last. ControlesNFCViewModel
 * passes its link and lock choice to the writer; each successful write leads to
 * registrarEtiqueta(), which marks the unit in the repository if there is an id and then emits
 * alProgramar.
 */
#include "EtiquetaNFC.h"

#include <QPointer>
#include <QUrlQuery>

bool tieneFormaDeToken(const QString &valor)
{
    // The dot names are refused on their own because the character test below would let them
    // through, and in a URL path they mean the current and parent folder.
    if (valor.isEmpty() || valor.size() > 128 || valor == QLatin1String(".") || valor == QLatin1String(".."))
        return false;
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        // Compared as ASCII ranges: QChar's own letter and digit tests would also accept accented
        // letters and other scripts.
        const bool vale = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.'
            || u == '_' || u == '~' || u == '-';
        if (!vale)
            return false;
    }
    return true;
}

std::optional<QString> tokenDeEnlace(const QUrl &enlace)
{
    if (!enlace.isValid() || !enlace.hasQuery())
        return std::nullopt;
    // Item by item, so that "t" without "=" (no value) and "t=" (empty value)
    // stay apart; the first item named exactly "t" counts.
    const QString query = enlace.query(QUrl::FullyEncoded);
    // Split while still encoded, so a %26 inside a value does not end it. For a=1&t=ab%2Dc&t=zz
    // the first item is skipped, the second gives ab-c and the third is never looked at.
    for (const QString &item : query.split(QLatin1Char('&'))) {
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        const QString nombre = QUrl::fromPercentEncoding((igual < 0 ? item : item.left(igual)).toUtf8());
        if (nombre != QLatin1String("t"))
            continue;
        if (igual < 0)
            return std::nullopt;
        QString valor = item.mid(igual + 1);
        valor = QUrl::fromPercentEncoding(valor.toUtf8());
        // Checked after decoding, so an encoded slash is caught too. A bad value in the first t
        // ends the search; later ones are not tried.
        if (!tieneFormaDeToken(valor))
            return std::nullopt;
        return valor;
    }
    return std::nullopt;
}

// ---- Reader ------------------------------------------------------------------------------

NFCTagReader::NFCTagReader(std::shared_ptr<LectorNFC> lector, QObject *parent)
    : QObject(parent), m_lector(lector ? std::move(lector) : std::make_shared<SinLectorNFC>())
{
}

void NFCTagReader::iniciarLectura()
{
    if (!m_lector->disponible() || m_trabajando)
        return;
    // Set before leer() in case the reader calls back at once: terminar() must find the flag up to
    // lower it.
    m_trabajando = true;
    emit trabajandoChanged();
    QPointer<NFCTagReader> yo(this);
    m_lector->leer([yo](ResultadoLectura resultado) {
        if (yo)
            yo->terminar(std::move(resultado));
    });
}

void NFCTagReader::terminar(ResultadoLectura resultado)
{
    // The flag goes down before the result goes out, so whoever reacts to resultadoChanged finds
    // the reader free.
    if (m_trabajando) {
        m_trabajando = false;
        emit trabajandoChanged();
    }
    if (resultado == m_resultado)
        return;
    m_resultado = std::move(resultado);
    emit resultadoChanged();
}

// ---- Writer ------------------------------------------------------------------------------

NFCTagWriter::NFCTagWriter(std::shared_ptr<EscritorNFC> escritor, QObject *parent)
    : QObject(parent), m_escritor(escritor ? std::move(escritor) : std::make_shared<SinEscritorNFC>())
{
}

void NFCTagWriter::programar(const QUrl &enlace, bool bloquear)
{
    if (!m_escritor->disponible() || m_trabajando || !enlace.isValid())
        return;
    m_trabajando = true;
    emit trabajandoChanged();
    QPointer<NFCTagWriter> yo(this);
    m_escritor->escribir(enlace, bloquear, [yo](ResultadoEscritura resultado) {
        if (!yo)
            return;
        yo->m_trabajando = false;
        emit yo->trabajandoChanged();
        // Taken now, as resultado may be moved from below.
        const bool exito = resultado.caso == ResultadoEscritura::Caso::exito;
        if (!(resultado == yo->m_resultado)) {
            yo->m_resultado = std::move(resultado);
            emit yo->resultadoChanged();
        }
        // Counted apart from the result: two equal successes in a row emit resultadoChanged at
        // most once, yet raise m_programaciones by 2, so each tag gets its record.
        if (exito) {
            ++yo->m_programaciones;
            emit yo->programacionesChanged();
        }
    });
}

// ---- Controls ----------------------------------------------------------------------------

ControlesNFCViewModel::ControlesNFCViewModel(std::shared_ptr<InventoryRepository> repositorio,
                                             std::shared_ptr<EscritorNFC> escritor, QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio)), m_nfc(new NFCTagWriter(std::move(escritor), this))
{
    connect(m_nfc, &NFCTagWriter::trabajandoChanged, this, &ControlesNFCViewModel::trabajandoChanged);
    connect(m_nfc, &NFCTagWriter::resultadoChanged, this, &ControlesNFCViewModel::resultadoChanged);
    // Every programmed tag starts its own record; none cancels another.
    connect(m_nfc, &NFCTagWriter::programacionesChanged, this, [this] { registrarEtiqueta(); });
}

void ControlesNFCViewModel::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

void ControlesNFCViewModel::setVehiculoId(const QString &id)
{
    if (id == m_vehiculoId)
        return;
    m_vehiculoId = id;
    emit vehiculoIdChanged();
}

void ControlesNFCViewModel::setBloquear(bool valor)
{
    if (valor == m_bloquear)
        return;
    m_bloquear = valor;
    emit bloquearChanged();
}

QString ControlesNFCViewModel::aviso()
{
    return QStringLiteral("Esta computadora no tiene lector NFC. Para programar etiquetas NFC conecta un lector NFC compatible.");
}

QString ControlesNFCViewModel::casoResultado() const
{
    switch (m_nfc->resultado().caso) {
    case ResultadoEscritura::Caso::exito:
        return QStringLiteral("exito");
    case ResultadoEscritura::Caso::error:
        return QStringLiteral("error");
    case ResultadoEscritura::Caso::ninguno:
        break;
    }
    return QString();
}

void ControlesNFCViewModel::programar()
{
    // Strict parsing turns malformed text into an invalid QUrl, which the writer drops without
    // starting or reporting anything.
    m_nfc->programar(QUrl(m_url, QUrl::StrictMode), m_bloquear);
}

QCoro::Task<void> ControlesNFCViewModel::registrarEtiqueta()
{
    QPointer<ControlesNFCViewModel> yo(this);
    // Copied before the wait, so a later setVehiculoId() does not change which unit this record is
    // for.
    const QString id = m_vehiculoId;
    const auto repo = m_repositorio;
    if (!id.isEmpty() && repo) {
        try {
            co_await repo->marcarNFC(id, true);
        } catch (...) {
            // The tag is on the unit whatever the server answered; the form
            // shows the local time and nothing is reported.
        }
    }
    // Reached with or without a request, and after a failed one too; only a view model destroyed
    // in the meantime emits nothing.
    if (yo)
        emit yo->alProgramar();
}
