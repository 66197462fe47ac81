// A program that does nothing: the search-path check's bad example is linked
// from it (see rutas_bibliotecas_ajenas).
int main()
{
    return 0;
}
