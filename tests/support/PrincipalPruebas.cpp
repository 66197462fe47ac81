/*
 * Passes the command line to registro_pruebas::correr and returns its exit code.
 */
#include "RegistroPruebas.h"

int main(int argc, char **argv)
{
    return registro_pruebas::correr(argc, argv);
}
