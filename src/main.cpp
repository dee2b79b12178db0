/*
 * Starts the application and returns its result as exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) { return aed::RunApplication(argc, argv); }
