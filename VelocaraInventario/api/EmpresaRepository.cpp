/*
 * Fetches the company's branding and its photo guide with one request apiece, neither naming the
 * company in its path.
 */
#include "EmpresaRepository.h"

QCoro::Task<EmpresaMarca> EmpresaRepositoryImpl::obtenerMarcaEmpresa()
{
    co_return co_await m_client->request<EmpresaMarca>(QStringLiteral("/v1/empresa/marca"));
}

QCoro::Task<GuiaFotos> EmpresaRepositoryImpl::obtenerGuiaFotos()
{
    co_return co_await m_client->request<GuiaFotos>(QStringLiteral("/v1/empresa/guia-fotos"));
}
