#pragma once

// The merge engine: the input buffer, the options of a run, and every engine operation.
#include "BuildOutputLine.h"
#include "BuildPreview.h"
#include "DeriveOutputName.h"
#include "EngineError.h"
#include "Expected.h"
#include "FdOutput.h"
#include "InputBuffer.h"
#include "LoadInputFile.h"
#include "MergeOptions.h"
#include "MergeProgress.h"
#include "NextSegment.h"
#include "OutputFile.h"
#include "OutputSink.h"
#include "RunMerge.h"
#include "TextToInt16.h"
#include "TranslateNonPrinting.h"
