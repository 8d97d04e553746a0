# The asset folder of the build: copies of the hand-written files of assets/
# beside the fonts, pictures, atlases and sounds generated from descriptions/,
# and assets.kca packed from it. Everything is in ALL.

# The key of the scrambled asset archive (the setting "AssetsCryptKey"). It
# reaches kca_pack through the environment, never on a command line.
set(QUELLBAY_ASSETS_CRYPT_KEY ".w:(76u8k+!lnx4k359:hu6lyro3*tx.ho5o*4g=ba1-=gmz2u9f3fr!7u-" CACHE STRING
  "Key of the scrambled asset archive assets.kca (the setting AssetsCryptKey)")
mark_as_advanced(QUELLBAY_ASSETS_CRYPT_KEY)

find_path(QUELLBAY_DEJAVU_FOLDER DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
  DOC "Folder of the DejaVu faces (fonts-dejavu-core)" REQUIRED)

set(ASSET_SOURCE ${PROJECT_SOURCE_DIR}/assets)
set(ASSET_OUTPUT ${CMAKE_BINARY_DIR}/assets)
set(ASSET_WORK ${CMAKE_BINARY_DIR}/content)
set(ASSET_KEY_FILE ${ASSET_WORK}/assets_key.txt CACHE INTERNAL "")
set(DESCRIPTIONS ${CMAKE_CURRENT_SOURCE_DIR}/descriptions)
set(DEJAVU_FACES ${QUELLBAY_DEJAVU_FOLDER}/DejaVuSans.ttf ${QUELLBAY_DEJAVU_FOLDER}/DejaVuSans-Bold.ttf)
# only rewritten when the key changes, so the archive is not packed again for nothing
file(CONFIGURE OUTPUT ${ASSET_KEY_FILE} CONTENT "${QUELLBAY_ASSETS_CRYPT_KEY}" @ONLY)
file(CHMOD ${ASSET_KEY_FILE} PERMISSIONS OWNER_READ OWNER_WRITE)

file(GLOB_RECURSE HAND_WRITTEN RELATIVE ${ASSET_SOURCE} CONFIGURE_DEPENDS ${ASSET_SOURCE}/*)
set(HAND_WRITTEN_SOURCES)
set(ASSET_COPIES)
foreach(file ${HAND_WRITTEN})
  add_custom_command(OUTPUT ${ASSET_OUTPUT}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${ASSET_SOURCE}/${file} ${ASSET_OUTPUT}/${file}
    DEPENDS ${ASSET_SOURCE}/${file} VERBATIM)
  list(APPEND HAND_WRITTEN_SOURCES ${ASSET_SOURCE}/${file})
  list(APPEND ASSET_COPIES ${ASSET_OUTPUT}/${file})
endforeach()

# the fonts hold every character the hand-written texts use
add_custom_command(OUTPUT ${ASSET_WORK}/fonts.stamp
  COMMAND font_tool ${DESCRIPTIONS}/fonts.txt ${QUELLBAY_DEJAVU_FOLDER} ${ASSET_SOURCE} ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/fonts.stamp
  DEPENDS font_tool ${DESCRIPTIONS}/fonts.txt ${DEJAVU_FACES} ${HAND_WRITTEN_SOURCES}
  COMMENT "Rendering the fonts" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/pictures.txt
  COMMAND art_tool ${DESCRIPTIONS}/art.txt ${DESCRIPTIONS}/palette.txt ${QUELLBAY_DEJAVU_FOLDER}
    ${ASSET_WORK}/pictures ${ASSET_WORK}/pictures.txt
  DEPENDS art_tool ${DESCRIPTIONS}/art.txt ${DESCRIPTIONS}/palette.txt ${DEJAVU_FACES}
  COMMENT "Drawing the pictures" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/atlases.stamp
  COMMAND atlas_tool ${ASSET_WORK}/pictures.txt ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/atlases.stamp
  DEPENDS atlas_tool ${ASSET_WORK}/pictures.txt
  COMMENT "Packing the atlases" VERBATIM)
add_custom_command(OUTPUT ${ASSET_WORK}/sounds.stamp
  COMMAND sound_tool ${DESCRIPTIONS}/sounds.txt ${ASSET_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_WORK}/sounds.stamp
  DEPENDS sound_tool ${DESCRIPTIONS}/sounds.txt
  COMMENT "Synthesising the sounds" VERBATIM)

set(ASSET_PARTS ${ASSET_COPIES} ${ASSET_WORK}/fonts.stamp ${ASSET_WORK}/atlases.stamp ${ASSET_WORK}/sounds.stamp)
add_custom_target(assets ALL DEPENDS ${ASSET_PARTS})

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.kca
  COMMAND ${CMAKE_COMMAND} -DPACK=$<TARGET_FILE:kca_pack> -DFOLDER=${ASSET_OUTPUT}
    -DARCHIVE=${CMAKE_BINARY_DIR}/assets.kca -DKEY_FILE=${ASSET_KEY_FILE} -P ${CMAKE_CURRENT_SOURCE_DIR}/pack_assets.cmake
  DEPENDS kca_pack ${ASSET_PARTS} ${ASSET_KEY_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/pack_assets.cmake
  COMMENT "Packing assets.kca" VERBATIM)
add_custom_target(assets_archive ALL DEPENDS ${CMAKE_BINARY_DIR}/assets.kca)
add_dependencies(assets_archive assets)
