// Compose.cpp: the composition of the translation list into CGM pictures.
#include "MapContext.h"

int ComposeMap(MapContext* context) {
  SetMessage(context, "CGM composition is not available in this build");
  return 1;
}
