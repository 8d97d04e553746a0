# The key of the scrambled asset archive (the setting "AssetsCryptKey"): the
# asset build packs with it and the game writes it into its settings. It
# reaches kca_pack through the environment, never on a command line, and is
# never logged.
set(QUELLBAY_ASSETS_CRYPT_KEY ".w:(76u8k+!lnx4k359:hu6lyro3*tx.ho5o*4g=ba1-=gmz2u9f3fr!7u-" CACHE STRING
  "Key of the scrambled asset archive assets.kca (the setting AssetsCryptKey)")
mark_as_advanced(QUELLBAY_ASSETS_CRYPT_KEY)
