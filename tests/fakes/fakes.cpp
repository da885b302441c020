// Header-only fakes; this file gives the library something to build.
#include "FakeClock.h"
#include "FakeClockChanges.h"
#include "FakeFileChooser.h"
#include "FakeHelpViewer.h"
#include "FakeInstanceLock.h"
#include "FakeMessageBoxes.h"
#include "FakeSoundPlayer.h"
#include "FakeWindowManager.h"
