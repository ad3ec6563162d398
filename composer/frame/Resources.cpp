/*
 * Registers the `composer` resources through a macro that must stay outside any namespace.
 */
#include "Resources.h"

#include <QtCore/qglobal.h>

void InitComposerResources() { Q_INIT_RESOURCE(composer); }
