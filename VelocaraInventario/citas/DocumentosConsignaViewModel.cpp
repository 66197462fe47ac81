#include "DocumentosConsignaViewModel.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"

#include <QPointer>


DocumentosConsignaViewModel::DocumentosConsignaViewModel(std::shared_ptr<CitasRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

void DocumentosConsignaViewModel::setNuevo(const QString &v)
{
    if (v == m_nuevo)
        return;
    m_nuevo = v;
    emit nuevoChanged();
}

bool DocumentosConsignaViewModel::puedeAgregar() const
{
    return !sinEspaciosNiTabs(m_nuevo).isEmpty();
}

QString DocumentosConsignaViewModel::nota() const
{
    if (m_porDefecto && !m_hayCambios)
        return QStringLiteral("Esta es la lista estándar. Edítala para que quede con lo que pide tu agencia.");
    return QStringLiteral("Haz clic derecho en un documento para quitarlo o moverlo. Se envían por WhatsApp al "
                          "confirmar cada cita.");
}

void DocumentosConsignaViewModel::agregar()
{
    const QString texto = sinEspaciosNiTabs(m_nuevo);
    if (texto.isEmpty())
        return;
    const bool repetido = std::any_of(m_documentos.cbegin(), m_documentos.cend(), [&](const QString &d) {
        return d.compare(texto, Qt::CaseInsensitive) == 0;
    });
    if (!repetido) {
        m_documentos.append(texto);
        m_hayCambios = true;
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
    m_hayCambios = true;
    emit documentosChanged();
    emit estadoChanged();
}

void DocumentosConsignaViewModel::mover(int desde, int hasta)
{
    if (desde < 0 || desde >= m_documentos.size() || hasta < 0 || hasta >= m_documentos.size() || desde == hasta)
        return;
    m_documentos.move(desde, hasta);
    m_hayCambios = true;
    emit documentosChanged();
    emit estadoChanged();
}

void DocumentosConsignaViewModel::aplicar(const DocumentosConsigna &d)
{
    m_documentos = d.documentos;
    m_porDefecto = d.porDefecto.value_or(false);
    m_hayCambios = false;
    emit documentosChanged();
}

QCoro::Task<void> DocumentosConsignaViewModel::cargar()
{
    QPointer<DocumentosConsignaViewModel> yo(this);
    const auto repo = m_repository;
    m_cargando = true;
    emit estadoChanged();
    std::optional<DocumentosConsigna> d;
    std::exception_ptr falla;
    try {
        d = co_await repo->obtenerDocumentosConsigna();
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (d) {
        aplicar(*d);
        m_error.reset();
    } else {
        m_error = describirError(falla, QStringLiteral("No se pudieron cargar los documentos."));
    }
    m_cargando = false;
    emit estadoChanged();
}

QCoro::Task<void> DocumentosConsignaViewModel::guardar()
{
    if (!puedeGuardar())
        co_return;
    QPointer<DocumentosConsignaViewModel> yo(this);
    const auto repo = m_repository;
    agregar();
    m_guardando = true;
    m_error.reset();
    emit estadoChanged();
    const QStringList lista = m_documentos;
    std::optional<DocumentosConsigna> d;
    std::exception_ptr falla;
    try {
        d = co_await repo->guardarDocumentosConsigna(lista);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (d) {
        aplicar(*d);
        m_guardado = true;
    } else {
        m_error = describirError(falla, QStringLiteral("No se pudieron guardar los documentos."));
    }
    m_guardando = false;
    emit estadoChanged();
}
