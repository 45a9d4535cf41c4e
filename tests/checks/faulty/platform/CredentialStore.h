#pragma once
class CredentialStore;
