-- Rights of the two accounts. ADM_KOV signs users in and maintains them; USR_KOV does all other work
-- and must never read the user accounts.
grant select, insert, update, delete on sprrfp to ADM_KOV;
grant all on sprorg to ADM_KOV, USR_KOV;
grant all on otzkpn to ADM_KOV, USR_KOV;
grant all on sprusl to ADM_KOV, USR_KOV;
grant all on sprkd to ADM_KOV, USR_KOV;
grant all on zpusl to ADM_KOV, USR_KOV;
grant all on mtusl to ADM_KOV, USR_KOV;
grant all on lsusl to ADM_KOV, USR_KOV;
grant all on spruslz to ADM_KOV, USR_KOV;
grant all on zatr1c to ADM_KOV, USR_KOV;
grant all on spruslc to ADM_KOV, USR_KOV;
grant all on sprkosg to ADM_KOV, USR_KOV;
grant all on sprst to ADM_KOV, USR_KOV;
grant all on spreiz to ADM_KOV, USR_KOV;
grant all on sprtmc to ADM_KOV, USR_KOV;
grant select, insert, update on implock to ADM_KOV, USR_KOV;
grant all on rsjrn to ADM_KOV, USR_KOV;
grant all on rskpuz to ADM_KOV, USR_KOV;
grant all on rskpur to ADM_KOV, USR_KOV;
grant all on rschu to ADM_KOV, USR_KOV;
grant all on rschur to ADM_KOV, USR_KOV;
grant all on rszatrz to ADM_KOV, USR_KOV;
grant all on rszatrr to ADM_KOV, USR_KOV;
