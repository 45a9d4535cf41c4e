#pragma once

// Where the splash screen sends the user once its state has decided.
enum class SplashRoute { LoginPage, HomePage, ChatDoctorPage };
