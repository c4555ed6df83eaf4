-- The database's schema version: one row, written by the program in the same transaction as the last
-- part of the migration it ends. A database without this table was made before versions were kept: it
-- is version 1. `part` counts the committed parts of a migration still under way (see the README).
recreate table dbver (
  id   smallint default 1 not null primary key check (id = 1),
  ver  integer not null,
  part smallint default 0 not null
);
-- A table is usable only once its creation is committed: the version is written after this point.
commit;
grant select on dbver to ADM_KOV, USR_KOV;
