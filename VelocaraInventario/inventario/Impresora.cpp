#include "Impresora.h"

#include "ModuloDiferido.h"
#include "Registro.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {
constexpr auto kModulo = "velocara_impresion";

template <typename F>
F *funcionImpresion(const char *entrada)
{
    QString error;
    F *f = modulo_diferido::funcionComo<F>(kModulo, entrada, &error);
    if (!f)
        qCWarning(lcModulos) << "No se pudo cargar la impresión:" << error;
    return f;
}

using ImprimirPdf = int(const QString &, const QString &, const Impresora::Pedido &);

// The print job on a pool thread; its result (an Impresora::Resultado)
// arrives through the future.
QFuture<int> imprimirEnHilo(ImprimirPdf *imprimirPdf, QString archivo, QString trabajo, Impresora::Pedido pedido)
{
    auto promesa = std::make_shared<QPromise<int>>();
    QFuture<int> futuro = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([=] {
        promesa->addResult(imprimirPdf(archivo, trabajo, pedido));
        promesa->finish();
    });
    return futuro;
}
} // namespace

Impresora::Instaladas ImpresoraDelPrograma::instaladas()
{
    Instaladas r;
    if (auto *listar = funcionImpresion<void(QStringList &, QString &)>("velocara_impresoras"))
        listar(r.nombres, r.predeterminada);
    return r;
}

QCoro::Task<Impresora::Resultado> ImpresoraDelPrograma::imprimir(QString archivo, QString trabajo, Pedido pedido)
{
    auto *imprimirPdf = funcionImpresion<ImprimirPdf>("velocara_imprimir_pdf");
    // Listing the printers here loads Qt's printer support on this thread
    // before the job uses it on another; a printer gone since the dialog
    // listed it is a failure.
    if (!imprimirPdf || !instaladas().nombres.contains(pedido.impresora))
        co_return Resultado::Fallo;
    QFuture<int> futuro = imprimirEnHilo(imprimirPdf, std::move(archivo), std::move(trabajo), std::move(pedido));
    co_await futuro;
    co_return static_cast<Resultado>(futuro.result());
}

int paginasPdf(const QString &archivo)
{
    auto *contar = funcionImpresion<int(const QString &)>("velocara_paginas_pdf");
    return contar ? contar(archivo) : 0;
}
