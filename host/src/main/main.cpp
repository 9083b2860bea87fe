/*
 * Enters run_application, which never returns; start-up failures there exit with status 101.
 */
#include "main/startup.hpp"

int main() { qel::run_application(); }
