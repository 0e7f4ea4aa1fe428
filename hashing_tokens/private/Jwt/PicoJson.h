#pragma once

// The one way into picojson for this module. Claims hold 64-bit integers (Unix times keep every
// digit), and numbers are written with "." whatever the process locale says.
#if defined(picojson_h) && !defined(PICOJSON_USE_INT64)
#error "picojson.h was included without 64-bit integers; include Jwt/PicoJson.h instead"
#endif

#ifndef PICOJSON_USE_INT64
#define PICOJSON_USE_INT64
#endif
#ifndef PICOJSON_USE_LOCALE
#define PICOJSON_USE_LOCALE 0
#endif

#include <picojson.h>
