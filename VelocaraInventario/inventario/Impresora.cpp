#include "Impresora.h"

#include "ModuloDiferido.h"
#include "Registro.h"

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
} // namespace

Impresora::Resultado ImpresoraDelPrograma::imprimir(const QString &archivo, const QString &trabajo)
{
    auto *imprimirPdf = funcionImpresion<int(const QString &, const QString &)>("velocara_imprimir_pdf");
    return imprimirPdf ? static_cast<Resultado>(imprimirPdf(archivo, trabajo)) : Resultado::Fallo;
}

int paginasPdf(const QString &archivo)
{
    auto *contar = funcionImpresion<int(const QString &)>("velocara_paginas_pdf");
    return contar ? contar(archivo) : 0;
}
