#pragma once

// Processor features that select the pixel routines. All false until CPUFeatureProbe has run.
extern bool HasMMX;
extern bool HasSSE;
extern bool HasSSE2;
extern bool HasAVX2;

// Asks the processor for its feature flags and sets the four flags above; runs once, later calls
// do nothing.
void CPUFeatureProbe();
