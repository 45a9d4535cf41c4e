# Settings of the build. Every value can be overridden at run time by the
# environment variable of the same name (see app/global/Settings.h).
# API keys default to empty and are never committed.
set(ULVO_SERVER_SCHEME "http" CACHE STRING "Scheme of the back-end server")
set(ULVO_SERVER_HOST "127.0.0.1" CACHE STRING "Host of the back-end server")
set(ULVO_API_PORT "8080" CACHE STRING "Port of the REST API service")
set(ULVO_ASSISTANT_PORT "4101" CACHE STRING "Port of the assistant service")
set(ULVO_HTTP_TIMEOUT_MS "30000" CACHE STRING "Transfer time-out of a REST request in milliseconds")
set(ULVO_MAX_ANSWER_BYTES "16777216" CACHE STRING "Largest answer body read from a server, in bytes")
set(ULVO_AUTH_EMULATOR "127.0.0.1:9099" CACHE STRING "Firebase Authentication emulator (host:port)")
set(ULVO_PLACES_BASE_URL "https://maps.googleapis.com/" CACHE STRING "Places web service root")
set(ULVO_PLACES_API_KEY "" CACHE STRING "Places API key")
set(ULVO_GIPHY_BASE_URL "https://api.giphy.com/" CACHE STRING "GIPHY web service root")
set(ULVO_GIPHY_API_KEY "" CACHE STRING "GIPHY API key")
set(ULVO_GIPHY_MEDIA_HOSTS
    "https://media.giphy.com/ https://media0.giphy.com/ https://media1.giphy.com/ https://media2.giphy.com/ https://media3.giphy.com/ https://media4.giphy.com/ https://i.giphy.com/"
    CACHE STRING "Addresses under which GIFs and stickers are fetched (blank-separated roots)")
set(ULVO_WEATHER_ICON_BASE_URL "https://openweathermap.org/" CACHE STRING "Weather icon server root")
set(ULVO_ASSISTANT_ACCOUNT_ID "30220" CACHE STRING "User id of the assistant account")
set(ULVO_CONNECTIVITY_TARGETS "" CACHE STRING "host:port list probed for connectivity (empty: the API server)")
set(ULVO_VIRTUAL_PORTS "" CACHE STRING "Virtual serial ports, a list of path:vid:pid")
set(ULVO_SEDENTARY_GUIDELINES_URL "https://www.who.int/publications/i/item/9789240015128" CACHE STRING
    "Guidelines on physical activity and sedentary behaviour, linked from the sedentary-time page")

# Firebase option sets: the macOS set and the default set (used on Linux).
set(ULVO_FIREBASE_MACOS_API_KEY "" CACHE STRING "")
set(ULVO_FIREBASE_MACOS_APP_ID "" CACHE STRING "")
set(ULVO_FIREBASE_MACOS_MESSAGING_SENDER_ID "" CACHE STRING "")
set(ULVO_FIREBASE_MACOS_PROJECT_ID "demo-ulvo" CACHE STRING "")
set(ULVO_FIREBASE_MACOS_AUTH_DOMAIN "demo-ulvo.firebaseapp.com" CACHE STRING "")
set(ULVO_FIREBASE_API_KEY "" CACHE STRING "")
set(ULVO_FIREBASE_APP_ID "" CACHE STRING "")
set(ULVO_FIREBASE_MESSAGING_SENDER_ID "" CACHE STRING "")
set(ULVO_FIREBASE_PROJECT_ID "demo-ulvo" CACHE STRING "")
set(ULVO_FIREBASE_AUTH_DOMAIN "demo-ulvo.firebaseapp.com" CACHE STRING "")
set(ULVO_FIREBASE_DATABASE_URL "" CACHE STRING "")
set(ULVO_FIREBASE_STORAGE_BUCKET "" CACHE STRING "")
set(ULVO_FIREBASE_MEASUREMENT_ID "" CACHE STRING "")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
