// The engine behind the Universal Chess Interface, on standard input and output.
#pragma once

int run_uci();
