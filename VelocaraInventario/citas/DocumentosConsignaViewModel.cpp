/*
 * Edits the list of required documents on a working copy, m_documentos, beside m_leidos, the list
 * it is compared with to tell what is unsaved. When cargar or guardar takes the server's answer,
 * aplicar makes the two equal again. While a save is out, m_enCamino holds what was sent, and
 * cambiosSinGuardar judges against that instead. The state flags share the signal estadoChanged,
 * so a method sets its flags first and emits afterwards.
 */
#include "DocumentosConsignaViewModel.h"

#include "EnvioCita.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"
#include "Intento.h"
#include "QueSePierde.h"

#include <QPointer>

DocumentosConsignaViewModel::DocumentosConsignaViewModel(std::shared_ptr<CitasRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
    connect(this, &DocumentosConsignaViewModel::estadoChanged, this,
            &DocumentosConsignaViewModel::cambiosSinGuardarChanged);
}

void DocumentosConsignaViewModel::setNuevo(const QString &v)
{
    if (v == m_nuevo)
        return;
    m_nuevo = v;
    emit nuevoChanged();
    // While a save is on its way cambiosSinGuardar also depends on the typed text, so it is
    // notified here too.
    emit cambiosSinGuardarChanged();
}

// With [A, B] on its way and nothing typed, the list [A, B] gives false; adding C, or just typing
// it, gives true.
bool DocumentosConsignaViewModel::cambiosSinGuardar() const
{
    // What is on its way is not lost by leaving: its answer reaches the window.
    if (m_enCamino)
        return m_documentos != *m_enCamino || puedeAgregar();
    return hayCambios();
}

void DocumentosConsignaViewModel::retomar(const QStringList &documentos, const QString &falla,
                                          const QStringList &leidos)
{
    m_documentos = documentos;
    // Compared with what the server held when it was sent: the question
    // names what changed from it.
    m_leidos = leidos;
    m_porDefecto = false;
    m_cargando = false;
    m_error = falla.isEmpty() ? std::nullopt : std::optional<QString>(falla);
    emit documentosChanged();
    emit estadoChanged();
}

bool DocumentosConsignaViewModel::puedeAgregar() const
{
    return !sinEspaciosNiTabs(m_nuevo).isEmpty();
}

QString DocumentosConsignaViewModel::nota() const
{
    if (m_porDefecto && !hayCambios())
        return QStringLiteral("Esta es la lista estándar. Edítala para que quede con lo que pide tu agencia.");
    return QStringLiteral("Haz clic derecho en un documento para quitarlo o moverlo. Se envían por WhatsApp al "
                          "confirmar cada cita.");
}

void DocumentosConsignaViewModel::agregar()
{
    const QString texto = sinEspaciosNiTabs(m_nuevo);
    if (texto.isEmpty())
        return;
    // With "Factura" listed, typing "factura" adds nothing, yet the field is still emptied below.
    const bool repetido = std::any_of(m_documentos.cbegin(), m_documentos.cend(), [&](const QString &d) {
        return d.compare(texto, Qt::CaseInsensitive) == 0;
    });
    if (!repetido) {
        m_documentos.append(texto);
        emit documentosChanged();
        emit estadoChanged();
    }
    setNuevo(QString());
}

void DocumentosConsignaViewModel::quitar(int indice)
{
    if (indice < 0 || indice >= m_documentos.size())
        return;
    m_documentos.removeAt(indice);
    emit documentosChanged();
    emit estadoChanged();
}

void DocumentosConsignaViewModel::mover(int desde, int hasta)
{
    // The item ends at position `hasta`: in [A, B, C], mover(0, 2) gives [B, C, A].
    if (desde < 0 || desde >= m_documentos.size() || hasta < 0 || hasta >= m_documentos.size() || desde == hasta)
        return;
    m_documentos.move(desde, hasta);
    emit documentosChanged();
    emit estadoChanged();
}

QStringList DocumentosConsignaViewModel::queSinGuardar() const
{
    QStringList partes;
    if (!hayCambios())
        return partes;
    // Order is compared over the shared documents alone, so an addition or a removal does not pass
    // for a move. From [A, B, C] to [C, A, D], D was added, B was removed, and the shared ones
    // read [C, A] against [A, C], so all three parts appear. Matching is exact here, unlike in
    // agregar: a change of case counts as one removed and one added.
    QStringList comunesAhora;
    for (const QString &d : m_documentos) {
        if (m_leidos.contains(d))
            comunesAhora.append(d);
        else if (!partes.contains(QStringLiteral("los documentos que agregaste")))
            partes.append(QStringLiteral("los documentos que agregaste"));
    }
    QStringList comunesAntes;
    for (const QString &d : m_leidos) {
        if (m_documentos.contains(d))
            comunesAntes.append(d);
        else if (!partes.contains(QStringLiteral("los documentos que quitaste")))
            partes.append(QStringLiteral("los documentos que quitaste"));
    }
    if (comunesAhora != comunesAntes)
        partes.append(QueSePierde::orden());
    // Changed and changed back: still not what was saved as the user left it.
    if (partes.isEmpty())
        partes.append(QueSePierde::cambiado());
    return partes;
}

void DocumentosConsignaViewModel::aplicar(const DocumentosConsigna &d)
{
    m_documentos = d.documentos;
    // Equal lists make hayCambios false. Only documentosChanged is emitted here; the caller sends
    // estadoChanged once its own flags are set.
    m_leidos = d.documentos;
    m_porDefecto = d.porDefecto.value_or(false);
    emit documentosChanged();
}

// Awaits the list `pedir` answers and shows it; when none comes, the error
// says why (`siFalla` when the failure brings no reason of its own).
QCoro::Task<bool> DocumentosConsignaViewModel::recibir(std::function<QCoro::Task<DocumentosConsigna>()> pedir,
                                                       QString siFalla)
{
    QPointer<DocumentosConsignaViewModel> yo(this);
    const Intento<DocumentosConsigna> d = co_await intentar(pedir());
    // false also means that the object is gone, so a caller must test its own pointer before it
    // touches a member.
    if (!yo)
        co_return false;
    if (!d.valor) {
        m_error = describirError(d.falla, siFalla);
        co_return false;
    }
    aplicar(*d.valor);
    co_return true;
}

QCoro::Task<void> DocumentosConsignaViewModel::cargar()
{
    QPointer<DocumentosConsignaViewModel> yo(this);
    m_cargando = true;
    emit estadoChanged();
    std::function<QCoro::Task<DocumentosConsigna>()> pedir = [repo = m_repository] {
        return repo->obtenerDocumentosConsigna();
    };
    const QString siFalla = QStringLiteral("No se pudieron cargar los documentos.");
    const bool recibida = co_await recibir(std::move(pedir), siFalla);
    if (!yo)
        co_return;
    if (recibida)
        m_error.reset();
    m_cargando = false;
    emit estadoChanged();
}

QCoro::Task<void> DocumentosConsignaViewModel::guardar()
{
    if (!puedeGuardar())
        co_return;
    QPointer<DocumentosConsignaViewModel> yo(this);
    // Text still in the add field goes out with the list, so this must run before m_enCamino and
    // `lista` are copied.
    agregar();
    m_guardando = true;
    m_error.reset();
    m_enCamino = m_documentos;
    emit estadoChanged();
    const QString que = QStringLiteral("la lista de documentos requeridos");
    // This copy is what the request sends, what a reopened screen gets and what the answer is
    // checked against, since m_documentos may be edited while the save is out.
    const QStringList lista = m_documentos;
    std::function<QCoro::Task<DocumentosConsigna>()> pedir = [repo = m_repository, lista] {
        return repo->guardarDocumentosConsigna(lista);
    };
    // Named before the await: no temporary may span it.
    TrabajoEnvio trabajo{que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'), {},
                         {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/citas/DocumentosConsignaView.qml")),
                          {{QStringLiteral("documentosPrevios"), lista}, {QStringLiteral("documentosLeidos"), m_leidos}},
                          {},
                          true}};
    const QString respaldo = QStringLiteral("No se pudieron guardar los documentos.");
    // The answer is told whether the screen is still there or not.
    const Enviado<DocumentosConsigna> d = co_await enviarYEsperar<DocumentosConsigna>(
        m_envios, this, std::move(trabajo), std::move(pedir), respaldo);
    const std::optional<QString> falla = d.falla;
    if (!yo)
        co_return;
    m_enCamino.reset();
    // A refusal leaves both lists alone, so the changes still count and can be sent again. After a
    // success, suppose m_leidos was [A], [A, B] was sent and the list has become [A, B, C]: it is
    // kept, still differs from m_leidos, and C can go out with the next save.
    if (falla) {
        m_error = falla;
    } else {
        // What was typed after it went out stays as typed.
        if (m_documentos == lista)
            aplicar(*d.valor);
        // mostrarGuardado also needs hayCambios to be false, so a further edit hides the
        // confirmation.
        m_guardado = true;
    }
    m_guardando = false;
    emit estadoChanged();
}
