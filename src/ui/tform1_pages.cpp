#include "ui/tform1.h"

void TForm1::buildPages() {}
