#pragma once

// Entry points of the common library for tests only; no program includes this header.

// Back to the state at process start (configuration store without object, main log closed).
void KOAResetForTests();
