#include "platform/api/AppView.h"

AppView::~AppView() = default;
