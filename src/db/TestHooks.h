#pragma once

// Entry points of the database library for tests only; no program includes this header.

// The pause between two service-state polls (500 ms).
void SetServicePollIntervalForTests(int milliseconds);
