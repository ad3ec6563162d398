/*
 * Derives the folder from BundledDataDir(), adding the trailing slash callers need.
 */
#include "SampleSets.h"

#include "interfaces/framework/DataPaths.h"

std::string GetDLSPath() { return BundledDataDir() + "samples/"; }
